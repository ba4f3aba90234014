// Text on SDL's offscreen driver: the font's metrics and numbers set to end
// at a right edge (text.cpp).
#include <algorithm>

#include "sdl_fixture.h"

namespace {

using sdltest::Rgb;

class Text : public sdltest::Platform {
 protected:
  void SetUp() override {
    Platform::SetUp();
    // An opaque white picture, stretched over the drawing area later, so that dark pixels there
    // can only come from text.
    white_ = LoadPicture(MakePicture("white.png", 4, 4, [](int, int) -> Uint32 { return 0xFFFFFFFF; }).c_str());
    ASSERT_GT(white_, 0);
  }
  int white_ = -1;
};

TEST_F(Text, TextMetricsAndRightAlignedNumbers) {
  SetFontThickness(9);
  SetFontSize(25);
  // Each character takes 13 pixels at size 25, digit or letter: 65 for five digits, 130 for ten
  // letters.
  EXPECT_EQ(FormattedTextWidth("%d", 99999), 5 * 13);
  EXPECT_EQ(FormattedTextWidth("%s", "SpeedLevel"), 10 * 13);
  DrawPicture(440, 0, 720, 320, white_, true);
  const int width = FormattedTextWidth("%d", 12345);
  // The width is 65, so the number starts at x 605 and its last column is 669.
  DrawFormattedText(670 - width, 55, 0, "%d", 12345);
  DrawText(470, 30, "HiScore", 1);
  // If nothing dark is found, rightmost stays -1 and fails the 662 check; top and bottom would
  // pass their own checks.
  int rightmost = -1, top = 1000, bottom = -1;
  for (int y = 40; y < 100; ++y) {
    for (int x = 600; x < 720; ++x) {
      const Rgb p = Pixel(x, y);
      if (p.r < 128) {
        rightmost = std::max(rightmost, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_LE(rightmost, 669) << "nothing past the right edge";
  EXPECT_GE(rightmost, 662) << "the last digit ends near it";
  EXPECT_GE(top, 55);
  EXPECT_LT(bottom, 55 + 25);
  EXPECT_LT(Pixel(472, 40).r + Pixel(473, 40).r + Pixel(474, 40).r + Pixel(475, 40).r, 4 * 255)
      << "colour 1 draws black";
}

}  // namespace
