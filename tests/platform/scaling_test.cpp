// The picture on windows of other sizes: where it lands, every pixel doubled
// at scale 2, the mouse mapped back, fullscreen toggled and kept.
#include <cstring>

#include "platform/sdl/settings.h"
#include "sdl_fixture.h"
#include "tests/fixtures/text_file.h"

namespace {

TEST(FitInside, WholeScalesWhereTheyFitAndTheShapeKeptWhereNot) {
  const struct {
    int aw, ah;
    SDL_Rect placed;
  } cases[] = {
      {720, 640, {0, 0, 720, 640}},          // exactly scale 1
      {1920, 1040, {600, 200, 720, 640}},    // 1040 is not two pictures high
      {1440, 1280, {0, 0, 1440, 1280}},      // exactly scale 2
      {2560, 1400, {560, 60, 1440, 1280}},   // scale 2, bars left and right
      {3840, 2160, {840, 120, 2160, 1920}},  // scale 3
      {640, 440, {72, 0, 495, 440}},         // too low for scale 1: shrunk, height sets it
      {360, 2000, {0, 840, 360, 320}},       // too narrow: width sets it
      {1, 1, {0, 0, 1, 1}},                  // never nothing at all
  };
  for (const auto& tc : cases) {
    const SDL_Rect r = sdl::FitInside(720, 640, tc.aw, tc.ah);
    EXPECT_TRUE(SDL_RectEquals(&r, &tc.placed))
        << tc.aw << "x" << tc.ah << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// A resized window and fullscreen: the picture as large as the area allows.
TEST(FillInside, TheLargestOfThePicturesShapeCentred) {
  const struct {
    int aw, ah;
    SDL_Rect placed;
  } cases[] = {
      {720, 640, {0, 0, 720, 640}},          // its own size
      {1920, 1080, {352, 0, 1215, 1080}},    // the most common screen: 1080 rows high
      {1440, 1280, {0, 0, 1440, 1280}},      // exactly scale 2
      {1000, 2000, {0, 556, 1000, 888}},     // narrow: the width sets it
      {640, 440, {72, 0, 495, 440}},         // below scale 1 as FitInside shrinks it
      {1, 1, {0, 0, 1, 1}},                  // never nothing at all
  };
  for (const auto& tc : cases) {
    const SDL_Rect r = sdl::FillInside(720, 640, tc.aw, tc.ah);
    EXPECT_TRUE(SDL_RectEquals(&r, &tc.placed))
        << tc.aw << "x" << tc.ah << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// The platform opened with --scale 2, on settings of its own.
class Scaled : public sdltest::Platform {
 protected:
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    saved_ = config != nullptr ? config : "";
    config_ = std::string(::testing::TempDir()) + "/scaled-config";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    std::remove((config_ + "/kururira/settings").c_str());
    SetWindowScale(2);
    Platform::SetUp();
  }
  void TearDown() override {
    Platform::TearDown();
    setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
  }
  std::string Settings() { return fixture::Slurp(config_ + "/kururira/settings"); }

  // The window's own pixels, ARGB.
  std::vector<Uint32> WindowPixels(int& w, int& h) {
    SDL_Renderer* r = sdl::video().renderer;
    SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(r, sdl::PictureTarget());
    return pixels;
  }

  std::string saved_, config_;
};

TEST_F(Scaled, EveryPixelOfThePictureIsDoubledAndTheScaleKeptWhereItFits) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl::video().window, &w, &h);
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 1280);
  // Forced, it is used; kept, it would make later starts unplayable on a
  // screen it does not fit (the offscreen driver's is smaller).
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const bool fits = w <= usable.w && h <= usable.h - 40;
  EXPECT_EQ(Settings().find("scale=2\n") != std::string::npos, fits) << Settings();

  // Single pixels of their own colours, a half negative and text: nothing smeared.
  const int dots = LoadPicture(MakePicture("dots.png", 5, 3, [](int x, int y) -> Uint32 {
                                 return 0xFF000000u | static_cast<Uint32>((x * 53) << 16 | (y * 97) << 8 | (x + y) * 31);
                               }).c_str());
  ASSERT_GT(dots, 0);
  PumpEvents();
  BeginFrame();
  DrawPicture(3, 5, 8, 8, dots, true);
  DrawPicture(700, 600, 720, 640, dots, true);
  SetBlendMode(BlendMode::Negative, 128);
  DrawPicture(100, 100, 300, 200, dots, true);
  SetBlendMode(BlendMode::Normal, 255);
  DrawText(200, 300, "Score 0123", 0xFFFFFF);
  std::vector<Uint32> picture;
  ASSERT_TRUE(sdl::ReadComposedFrame(picture));
  PresentFrame();
  const std::vector<Uint32> window = WindowPixels(w, h);
  ASSERT_EQ(w, 1440);
  ASSERT_EQ(h, 1280);
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differ += (window[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != (picture[(y / 2) * 720 + x / 2] & 0xFFFFFF);
  EXPECT_EQ(differ, 0);
}

// The player resizes the window to a size between two whole scales: the
// picture fills its height, its sides at their places, black bars beside it.
TEST_F(Scaled, AResizedWindowShowsThePictureAsLargeAsItFits) {
  SDL_SetWindowSize(sdl::video().window, 1300, 1080);
  sdl::ScreenSetUp();  // as the size's change event does
  const int halves = LoadPicture(MakePicture("halves.png", 720, 640, [](int x, int) -> Uint32 {
                                   return x < 360 ? 0xFFFF0000u : 0xFF0000FFu;
                                 }).c_str());
  ASSERT_GT(halves, 0);
  PumpEvents();
  BeginFrame();
  DrawPicture(0, 0, 720, 640, halves, false);
  PresentFrame();
  int w = 0, h = 0;
  const std::vector<Uint32> window = WindowPixels(w, h);
  ASSERT_EQ(w, 1300);
  ASSERT_EQ(h, 1080);
  const SDL_Rect placed = sdl::FillInside(720, 640, w, h);  // 1215 x 1080 at 42, 0
  const struct {
    int x;
    Uint32 colour;
  } at[] = {{placed.x / 2, 0x000000}, {placed.x + 2, 0xFF0000}, {placed.x + placed.w / 2 - 3, 0xFF0000},
            {placed.x + placed.w / 2 + 3, 0x0000FF}, {placed.x + placed.w - 3, 0x0000FF},
            {placed.x + placed.w + (w - placed.x - placed.w) / 2, 0x000000}};
  for (const auto& p : at)
    for (int y : {2, 540, 1077})
      EXPECT_EQ(window[static_cast<size_t>(y) * w + p.x] & 0xFFFFFF, p.colour) << p.x << "," << y;
  EXPECT_NEAR(sdl::ToPicture(placed.x + placed.w / 2, 540).x, 360, 1);
}

TEST_F(Scaled, TheMouseIsMappedBackToThePicture) {
  const struct {
    int x, y, px, py;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {577, 745, 288, 372}, {1439, 1279, 719, 639}, {-1, -1, -1, -1}};
  for (const auto& tc : cases) {
    const SDL_Point p = sdl::ToPicture(tc.x, tc.y);
    EXPECT_EQ(p.x, tc.px) << tc.x;
    EXPECT_EQ(p.y, tc.py) << tc.y;
  }
}

TEST_F(Scaled, F11TogglesFullscreenAndItIsKept) {
  auto press = [](SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    PumpEvents();
  };
  press(SDLK_F11, KMOD_NONE);
  EXPECT_NE(SDL_GetWindowFlags(sdl::video().window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_NE(Settings().find("fullscreen=1\n"), std::string::npos) << Settings();
  // Wherever the driver puts it, the window's middle is the picture's.
  int w = 0, h = 0;
  WindowPixels(w, h);
  const SDL_Point middle = sdl::ToPicture(w / 2, h / 2);
  EXPECT_NEAR(middle.x, 360, 1);
  EXPECT_NEAR(middle.y, 320, 1);
  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(SDL_GetWindowFlags(sdl::video().window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_NE(Settings().find("fullscreen=0\n"), std::string::npos) << Settings();
  press(SDLK_RETURN, KMOD_NONE);
  EXPECT_EQ(SDL_GetWindowFlags(sdl::video().window) & SDL_WINDOW_FULLSCREEN, 0u) << "Enter alone is the game's";
}

}  // namespace
