// Pictures, brightness, blending and text on SDL's offscreen driver.
#include <sys/stat.h>

#include <cstdio>

#include "platform/sdl/pacing.h"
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

TEST_F(Drawing, TextMetricsAndRightAlignedNumbers) {
  SetFontThickness(9);
  SetFontSize(25);
  EXPECT_EQ(FormattedTextWidth("%d", 99999), 5 * 13);
  EXPECT_EQ(FormattedTextWidth("%s", "SpeedLevel"), 10 * 13);
  DrawPicture(440, 0, 720, 320, white_, true);
  const int width = FormattedTextWidth("%d", 12345);
  DrawFormattedText(670 - width, 55, 0, "%d", 12345);
  DrawText(470, 30, "HiScore", 1);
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

// The pacing itself, on made-up times: a frame waits for its interval and
// starts late enough to be drawn in time, or at once when a key comes; a
// key's frame is shown as soon as it is drawn, the others at a steady point;
// after a stall a fresh schedule begins.
TEST(Pacing, OneFrameAnIntervalKeysShownAtOnce) {
  using namespace std::chrono;
  sdl::FramePacer pacer;
  const auto period = microseconds(16667);
  pacer.SetPeriod(period);
  const sdl::FramePacer::Time t0{seconds(100)};
  // The first frame starts at once: 3 ms of work, 1 ms to show.
  auto w = pacer.NextFrame(t0);
  EXPECT_EQ(w.earliest, t0);
  pacer.FrameStarted(t0, false);
  pacer.FrameReady(t0 + milliseconds(3));
  EXPECT_EQ(pacer.ShowAt(), t0) << "a fresh schedule shows at once";
  pacer.FrameShown(t0 + milliseconds(3), t0 + milliseconds(4));
  // The next may not start before the next interval, and starts early enough
  // for its work and its showing.
  w = pacer.NextFrame(t0 + milliseconds(4));
  EXPECT_EQ(w.earliest, t0 + period);
  EXPECT_LE(w.latest, t0 + 2 * period - milliseconds(3));
  EXPECT_GT(w.latest, w.earliest);
  // Started without a key: shown when its interval ends.
  pacer.FrameStarted(w.latest, false);
  pacer.FrameReady(w.latest + milliseconds(1));
  EXPECT_EQ(pacer.ShowAt(), t0 + 2 * period);
  pacer.FrameShown(pacer.ShowAt(), pacer.ShowAt() + milliseconds(1));
  // A key early in the next interval: started and shown at once; the frame
  // after still waits for the interval after.
  const auto key = t0 + 2 * period + milliseconds(2);
  EXPECT_EQ(pacer.NextFrame(key).earliest, t0 + 2 * period);
  pacer.FrameStarted(key, true);
  pacer.FrameReady(key + milliseconds(1));
  EXPECT_EQ(pacer.ShowAt(), key);
  pacer.FrameShown(key + milliseconds(1), key + milliseconds(2));
  EXPECT_EQ(pacer.NextFrame(key + milliseconds(2)).earliest, t0 + 3 * period) << "never two frames in one interval";
  // A stall of seconds: a fresh schedule from now, no burst to catch up.
  const auto late = t0 + seconds(5);
  w = pacer.NextFrame(late);
  EXPECT_EQ(w.earliest, late);
  EXPECT_EQ(w.latest, late);
}

// Redraws outside the frame loop (the question's): one per interval, and
// after a stall at once on a fresh schedule, never a burst to catch up.
TEST(Pacing, RedrawsOnePerIntervalAndAfreshAfterAStall) {
  using namespace std::chrono;
  sdl::FramePacer pacer;
  const auto period = microseconds(16667);
  pacer.SetPeriod(period);
  const sdl::FramePacer::Time t0{seconds(100)};
  EXPECT_EQ(pacer.NextRedraw(t0), t0) << "the first: at once";
  EXPECT_EQ(pacer.NextRedraw(t0 + milliseconds(1)), t0 + period);
  EXPECT_EQ(pacer.NextRedraw(t0 + period + milliseconds(20)), t0 + 2 * period) << "late by less than an interval";
  const auto late = t0 + seconds(3);
  EXPECT_EQ(pacer.NextRedraw(late), late);
  EXPECT_EQ(pacer.NextRedraw(late), late + period);
}

}  // namespace
