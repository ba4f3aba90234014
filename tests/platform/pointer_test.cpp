// The pointer on SDL's offscreen driver, fed with real SDL mouse and finger
// events (a finger as SDL hands it on: mouse events of the touch's id):
// mapped to the picture's pixels at every window scale and when letterboxed
// fullscreen, one pointer at a time, presses outside the picture ignored, and
// the right button typing the raise key's character.
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/sdl/pointer.h"
#include "sdl_fixture.h"

namespace {

Uint32 WindowId() { return SDL_GetWindowID(sdl::video().window); }

void PushButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.windowID = WindowId();
  SDL_PushEvent(&e);
}

void PushMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.windowID = WindowId();
  SDL_PushEvent(&e);
}

PointerInput Frame() {
  EXPECT_TRUE(PumpEvents());
  PointerInput p;
  ReadPointer(p);
  return p;
}

// The platform opened afresh at a scale, on settings of its own.
class Pointer : public sdltest::Platform {
 protected:
  void SetUp() override {
    config_ = std::string(::testing::TempDir()) + "/pointer-config";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    std::remove((config_ + "/kururira/settings").c_str());
    SetWindowScale(1);
    Platform::SetUp();
  }
  void TearDown() override {
    Platform::TearDown();
    SetWindowScale(0);
  }
  void Reopen(int scale) {
    ClosePlatform();
    std::remove((config_ + "/kururira/settings").c_str());
    SetWindowScale(scale);
    ASSERT_TRUE(OpenPlatform());
    SetWindowSize(720, 640);
  }
  std::string config_;
};

TEST_F(Pointer, MouseAndFingerMapToThePictureAtEveryScale) {
  for (int scale : {1, 2, 3}) {
    Reopen(scale);
    // Picture pixel (250, 580), the middle of a window pixel of it.
    const int wx = 250 * scale + scale / 2, wy = 580 * scale + scale / 2;
    PushButton(true, wx, wy);
    PushMotion(wx + 80 * scale, wy);
    PointerInput p = Frame();
    EXPECT_TRUE(p.pressed && p.held) << "scale " << scale;
    EXPECT_EQ(p.pressX, 250) << "scale " << scale;
    EXPECT_EQ(p.pressY, 580) << "scale " << scale;
    EXPECT_EQ(p.x, 330) << "scale " << scale;
    p = Frame();
    EXPECT_TRUE(!p.pressed && p.held) << "a press is new in one frame only, at scale " << scale;
    PushButton(false, wx + 120 * scale, wy);
    p = Frame();
    EXPECT_TRUE(!p.held && p.released);
    EXPECT_EQ(p.x, 370) << "let go where it was, at scale " << scale;
    EXPECT_TRUE(Frame().Idle()) << "let go in one frame only";

    // A finger, as SDL hands it on: mouse events of the touch's own id.
    PushButton(true, 300 * scale, 400 * scale, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushMotion(340 * scale, 400 * scale, SDL_TOUCH_MOUSEID);
    p = Frame();
    EXPECT_TRUE(p.pressed && p.held) << "a finger, scale " << scale;
    EXPECT_EQ(p.pressX, 300) << "scale " << scale;
    EXPECT_EQ(p.x, 340) << "scale " << scale;
    PushButton(false, 340 * scale, 400 * scale, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Frame().held);
  }
}

TEST_F(Pointer, OnePointerAtATimeHeldAtThePicturesEdge) {
  PushButton(true, 250, 580, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  PushButton(true, 400, 100);  // the mouse, while a finger is down
  PointerInput p = Frame();
  EXPECT_EQ(p.pressX, 250);
  EXPECT_EQ(p.pressY, 580) << "the second press moves nothing";
  PushMotion(900, 580, SDL_TOUCH_MOUSEID);  // dragged out of the window
  p = Frame();
  EXPECT_TRUE(p.held);
  EXPECT_EQ(p.x, 719) << "held at the picture's edge";
  PushButton(false, 900, 580, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(Frame().held);
  PushButton(false, 400, 100);
  EXPECT_TRUE(Frame().Idle()) << "a release with nothing held is nothing";
}

TEST_F(Pointer, LetterboxedFullscreenMapsThroughTheBarsAndPressesInThemAreNothing) {
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  f11.key.keysym.scancode = SDL_SCANCODE_F11;
  f11.key.state = SDL_PRESSED;
  SDL_PushEvent(&f11);
  Frame();
  ASSERT_NE(SDL_GetWindowFlags(sdl::video().window) & SDL_WINDOW_FULLSCREEN, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl::video().window, &w, &h);
  const SDL_Rect placed = sdl::FillInside(720, 640, w, h);
  ASSERT_TRUE(placed.x > 0 || placed.y > 0) << "the offscreen screen has the picture's shape: no bars to try";
  // A press in a bar is nothing.
  PushButton(true, placed.x > 0 ? placed.x / 2 : w / 2, placed.y > 0 ? placed.y / 2 : h / 2);
  EXPECT_TRUE(Frame().Idle());
  PushButton(false, 0, 0);
  Frame();
  // The picture's pixel (250, 580) through the placement.
  const int wx = placed.x + (250 * placed.w + placed.w / 2) / 720, wy = placed.y + (580 * placed.h + placed.h / 2) / 640;
  PushButton(true, wx, wy);
  const PointerInput p = Frame();
  EXPECT_TRUE(p.pressed);
  EXPECT_EQ(p.pressX, 250);
  EXPECT_EQ(p.pressY, 580);
}

// The mouse pointer hides while keys are typed and shows when the mouse
// moves; a finger's moves do not bring it back.
TEST_F(Pointer, TheMousePointerGoesWithTheKeysAndComesWithTheMouse) {
  ShowMousePointer(true);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  key.key.state = SDL_PRESSED;
  SDL_PushEvent(&key);
  Frame();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "a key hides it";
  PushMotion(300, 300, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "a finger does not show it";
  PushMotion(310, 300);
  Frame();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the mouse shows it";
  ShowMousePointer(false);
  PushMotion(320, 300);
  Frame();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "not when the game hides it";
  ShowMousePointer(true);
}

// A held pointer's move starts the frame early only out of the stretch the
// game said changes nothing; a press always does, and forgets the stretch.
TEST_F(Pointer, OnlyMovesTheGameActsOnStartAFrame) {
  auto motion = [](int x) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = 300;
    return e;
  };
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(sdl::IsPointerInput(motion(300))) << "not held";
  PushButton(true, 300, 300);
  Frame();
  EXPECT_TRUE(sdl::IsPointerInput(motion(301))) << "nothing told yet: every move may matter";
  PointerQuietBetween(281, 320);
  const struct {
    int x;
    bool starts;
  } cases[] = {{281, false}, {300, false}, {319, false}, {280, true}, {320, true}, {0, true}, {719, true}};
  for (const auto& tc : cases) EXPECT_EQ(sdl::IsPointerInput(motion(tc.x)), tc.starts) << tc.x;
  EXPECT_TRUE(sdl::IsPointerInput(press));
  PushButton(false, 300, 300);
  PushButton(true, 300, 300);
  Frame();
  EXPECT_TRUE(sdl::IsPointerInput(motion(300))) << "a press forgets the stretch";
  PointerQuietBetween(INT_MIN, INT_MAX);
  EXPECT_FALSE(sdl::IsPointerInput(motion(0)));
  PushButton(false, 300, 300);
  Frame();
}

TEST_F(Pointer, TheRightButtonTypesTheRaiseKeyAndRepeatsWhileHeld) {
  ClearTypedChars();
  PushButton(true, 300, 300, SDL_BUTTON_RIGHT);
  EXPECT_TRUE(Frame().Idle()) << "the right button is no pointer";
  EXPECT_EQ(PeekTypedChar(), 'q');
  ClearTypedChars();
  // Held past the repeat delay: more of them, as a held key gives.
  int typed = 0;
  for (Uint32 start = SDL_GetTicks(); typed < 2 && SDL_GetTicks() - start < 5000;) {
    Frame();
    while (TakeTypedChar() == 'q') ++typed;
  }
  EXPECT_GE(typed, 2) << "no repeat while held";
  PushButton(false, 300, 300, SDL_BUTTON_RIGHT);
  Frame();
  ClearTypedChars();
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(PeekTypedChar(), 0) << "let go, it stops";
}

}  // namespace
