// Pictures, brightness and blending on SDL's offscreen driver, and a frame
// with nothing new (graphics.cpp, frame.cpp, present.cpp).
#include <sys/stat.h>

#include <cstdio>

#include "sdl_fixture.h"

namespace {

using sdltest::Near;
using sdltest::Rgb;
using sdltest::Show;

class Drawing : public sdltest::Platform {
 protected:
  void SetUp() override {
    Platform::SetUp();
    quads_ = LoadPicture(MakePicture("quads.png", 2, 2, [](int x, int y) -> Uint32 {
                         const Uint32 c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
                         return c[y * 2 + x];
                       }).c_str());
    white_ = LoadPicture(MakePicture("white.png", 4, 4, [](int, int) -> Uint32 { return 0xFFFFFFFF; }).c_str());
    colour_ = LoadPicture(MakePicture("colour.png", 4, 4, [](int, int) -> Uint32 { return 0xFFC86432; }).c_str());
    ASSERT_GT(quads_, 0);
    ASSERT_GT(white_, 0);
    ASSERT_GT(colour_, 0);
  }
  int quads_ = -1, white_ = -1, colour_ = -1;
};

TEST_F(Drawing, StretchesToAnExclusiveRectangleWithNearestSampling) {
  DrawPicture(10, 10, 14, 14, quads_, true);
  const struct {
    int x, y;
    Rgb c;
  } cases[] = {{10, 10, {255, 0, 0}}, {11, 11, {255, 0, 0}}, {12, 10, {0, 255, 0}}, {13, 11, {0, 255, 0}},
               {10, 12, {0, 0, 255}}, {13, 13, {255, 255, 255}}, {14, 10, {0, 0, 0}}, {10, 14, {0, 0, 0}},
               {9, 9, {0, 0, 0}}};
  for (const auto& tc : cases) EXPECT_TRUE(Near(Pixel(tc.x, tc.y), tc.c, 0)) << tc.x << "," << tc.y << " " << Show(Pixel(tc.x, tc.y));
}

TEST_F(Drawing, ClipsAtTheWindowEdge) {
  EXPECT_TRUE(DrawPicture(-2, -2, 2, 2, quads_, true));
  EXPECT_TRUE(DrawPicture(718, 638, 722, 642, quads_, true));
  EXPECT_TRUE(Near(Pixel(0, 0), {255, 255, 255}, 0));
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(Pixel(719, 639), {255, 0, 0}, 0));
}

TEST_F(Drawing, InvalidHandlesDrawNothing) {
  for (int handle : {0, -1, 9999}) EXPECT_FALSE(DrawPicture(0, 0, 720, 640, handle, true));
  EXPECT_TRUE(FreePicture(white_));
  EXPECT_FALSE(DrawPicture(0, 0, 720, 640, white_, true)) << "a released picture";
  EXPECT_EQ(LoadPicture("/nonexistent/picture.png"), -1);
  const std::string corrupt = MakePicture("corrupt.png", 1, 1, [](int, int) -> Uint32 { return 0; });
  FILE* f = std::fopen(corrupt.c_str(), "r+b");
  std::fputs("garbage garbage garbage", f);
  std::fclose(f);
  EXPECT_EQ(LoadPicture(corrupt.c_str()), -1) << "not a picture at all";
  // A PNG signature and a header of a 1 x 1 picture, then nothing: it passes
  // the first look and fails to decode, and the handle draws nothing.
  const std::string truncated = std::string(::testing::TempDir()) + "/truncated.png";
  FILE* t = std::fopen(truncated.c_str(), "wb");
  std::fwrite("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 1, 24, t);
  std::fclose(t);
  const int broken = LoadPicture(truncated.c_str());
  ASSERT_GT(broken, 0) << "refused before decoding: the case below would not be tried";
  EXPECT_FALSE(DrawPicture(0, 0, 720, 640, broken, true));
  EXPECT_FALSE(FreePicture(broken));
  EXPECT_TRUE(Near(Pixel(100, 100), {0, 0, 0}, 0));
}

TEST_F(Drawing, PngAlphaBlendsAndJpegBlackIsTransparent) {
  const int half = LoadPicture(MakePicture("half.png", 1, 1, [](int, int) -> Uint32 { return 0x80FF0000; }).c_str());
  const int jpeg = LoadPicture(MakePicture("split.jpg", 16, 8, [](int x, int) -> Uint32 {
                               return x < 8 ? 0xFF000000 : 0xFFC8C8C8;
                             }).c_str());
  ASSERT_GT(jpeg, 0);
  DrawPicture(0, 0, 100, 100, white_, true);
  DrawPicture(0, 0, 10, 10, half, true);
  DrawPicture(20, 20, 36, 28, jpeg, true);
  EXPECT_TRUE(Near(Pixel(5, 5), {255, 127, 127}, 2)) << Show(Pixel(5, 5));
  EXPECT_TRUE(Near(Pixel(21, 24), {255, 255, 255}, 0)) << "black is see-through: " << Show(Pixel(21, 24));
  EXPECT_TRUE(Near(Pixel(34, 24), {200, 200, 200}, 3)) << Show(Pixel(34, 24));
}

TEST_F(Drawing, BrightnessAndNegative) {
  const struct {
    const char* name;
    int bright;
    BlendMode mode;
    Rgb expect;
  } cases[] = {
      {"normal", 255, BlendMode::Normal, {200, 100, 50}},
      {"brightness 128", 128, BlendMode::Normal, {100, 50, 25}},
      {"negative", 255, BlendMode::Negative, {55, 155, 205}},
      {"negative at 128", 128, BlendMode::Negative, {27, 77, 102}},
  };
  // The negative comes with the decoded picture: once loaded, the file is
  // never read again, so play cannot stall on decoding it a second time.
  const std::string path = MakePicture("large.png", 200, 200, [](int, int) -> Uint32 { return 0xFFC86432; });
  const int large = LoadPicture(path.c_str());
  DrawPicture(0, 0, 1, 1, large, true);  // waits for its decoding
  ASSERT_EQ(std::remove(path.c_str()), 0);
  for (int picture : {colour_, large}) {
    for (const auto& tc : cases) {
      BeginFrame();
      Reread();
      SetBrightness(tc.bright);
      SetBlendMode(tc.mode, 255);
      DrawPicture(0, 0, 10, 10, picture, true);
      EXPECT_TRUE(Near(Pixel(5, 5), tc.expect, 1)) << tc.name << " " << Show(Pixel(5, 5));
    }
  }
}

// Files that must fail at once, without blocking and without decoding: a FIFO
// (opening one for reading would wait for a writer), a folder, and a small
// file that claims a picture of 16000 x 16000 pixels.
TEST_F(Drawing, UnreadableAndOversizedPicturesFailAtOnce) {
  const std::string dir = ::testing::TempDir();
  const std::string fifo = dir + "/fifo.png";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A PNG signature and header only: 16000 x 16000, 8-bit RGBA.
  const std::string huge = dir + "/huge.png";
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  FILE* f = std::fopen(huge.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(header, 1, sizeof header, f);
  std::fclose(f);
  for (const std::string& path : {fifo, dir, huge}) {
    const Uint64 start = SDL_GetTicks64();
    EXPECT_EQ(LoadPicture(path.c_str()), -1) << path;
    EXPECT_LT(SDL_GetTicks64() - start, 1000u) << path;
  }
  std::remove(fifo.c_str());
  std::remove(huge.c_str());
}

TEST_F(Drawing, StatePersistsAcrossCallsAndFramesUntilTheModeIsSet) {
  SetBrightness(128);
  SetBlendMode(BlendMode::Negative, 255);
  PresentFrame();
  BeginFrame();
  DrawPicture(0, 0, 10, 10, white_, true);
  DrawPicture(20, 0, 30, 10, white_, true);
  EXPECT_TRUE(Near(Pixel(25, 5), {0, 0, 0}, 0)) << "negative of white";
  SetBlendMode(BlendMode::Normal, 120);
  DrawPicture(40, 0, 50, 10, white_, true);
  Reread();
  EXPECT_TRUE(Near(Pixel(45, 5), {128, 128, 128}, 1)) << "param has no effect in mode 0: " << Show(Pixel(45, 5));
  SetWindowSize(720, 640);
  BeginFrame();
  DrawPicture(0, 0, 10, 10, white_, true);
  Reread();
  EXPECT_TRUE(Near(Pixel(5, 5), {255, 255, 255}, 0)) << "a mode change resets the draw state";
}

TEST_F(Drawing, FrameWithNothingNewIsNotRedrawnButStillPaced) {
  // Thirty identical frames: pacing holds them to the refresh rate.
  auto frame = [this] {
    PumpEvents();
    BeginFrame();
    DrawPicture(0, 0, 720, 640, white_, true);
    PresentFrame();
  };
  const Uint64 start = SDL_GetTicks64();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_GE(SDL_GetTicks64() - start, 28u * 16u) << "never two frames in one refresh interval";
  // After a stall the schedule starts afresh: no burst of frames to catch up.
  SDL_Delay(200);
  const Uint64 resumed = SDL_GetTicks64();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_GE(SDL_GetTicks64() - resumed, 2u * 16u);
}

}  // namespace
