// Keys, typed characters, focus and closing on SDL's offscreen video driver,
// fed with real SDL events (input.cpp, events.cpp).
#include <algorithm>
#include <atomic>
#include <cstring>

#include "game/game.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_events.h"
#include "sdl_fixture.h"

namespace {

using sdltest::PushKey;
using sdltest::PushText;
using sdltest::PushWindow;

using Input = sdltest::Platform;

// The keys the game reads by code.
TEST_F(Input, ScancodesMapToTheKeyboardCodeSet) {
  // Plain numbers instead of the kKey constants, so the test does not follow along if mapping and
  // constants change together.
  const struct {
    SDL_Scancode scancode;
    int code;
  } cases[] = {{SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_DOWN, 208},
               {SDL_SCANCODE_UP, 200},   {SDL_SCANCODE_BACKSPACE, 14}};
  for (const auto& tc : cases) EXPECT_EQ(sdl::KeyCodeFor(tc.scancode), tc.code) << SDL_GetScancodeName(tc.scancode);
}

TEST_F(Input, ATapBetweenTwoFramesIsSeenOnce) {
  // Press and release reach the same pump, so the key's final state is up and only the frame's
  // latch can show the tap.
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  ASSERT_TRUE(PumpEvents());
  char keys[256];
  ReadKeyboard(keys);
  EXPECT_EQ(keys[kKeyBackspace], 1);
  EXPECT_TRUE(IsKeyDown(kKeyBackspace)) << "still down after the flip of the same frame";
  // The next frame, with no new event, must drop the latch.
  ASSERT_TRUE(PumpEvents());
  ReadKeyboard(keys);
  EXPECT_EQ(keys[kKeyBackspace], 0);

  PushKey(SDL_SCANCODE_LEFT, true);
  PumpEvents();
  // The second pump outlasts the latch, so the key counts as down only if it is truly held.
  PumpEvents();
  EXPECT_TRUE(IsKeyDown(kKeyLeft)) << "a held key stays down";
  PushKey(SDL_SCANCODE_LEFT, false);
  PumpEvents();
  EXPECT_FALSE(IsKeyDown(kKeyLeft));
}

TEST_F(Input, TypedCharactersInOrderWithPeekClearAndBound) {
  ClearTypedChars();
  PushKey(SDL_SCANCODE_LEFT, true);
  PushText("aQ");
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_A, true, true);  // an auto-repeat of a key with no code of its own
  PushText("a");
  PumpEvents();
  EXPECT_EQ(PeekTypedChar(), kCharLeft);
  EXPECT_EQ(PeekTypedChar(), kCharLeft) << "a peek leaves it";
  // One buffer collects key events and text events in queue order; the auto-repeated A key leaves
  // no entry, and the last 'a' comes from the text event.
  const int expected[] = {kCharLeft, 'a', 'Q', kCharBackspace, kCharEnter, 'a'};
  for (int c : expected) EXPECT_EQ(TakeTypedChar(), c);
  EXPECT_EQ(PeekTypedChar(), 0);

  // 1024 x, then 76 y that must not fit: the last character read shows that the newest are
  // dropped, not the oldest. The counts depend on kTypedCharCapacity and must change with it.
  for (int i = 0; i < 1100; ++i) PushText(i < 1024 ? "x" : "y");
  PumpEvents();
  int count = 0, last = 0;
  while (int c = TakeTypedChar()) {
    ++count;
    last = c;
  }
  EXPECT_EQ(count, kTypedCharCapacity);
  EXPECT_EQ(last, 'x') << "a full buffer drops what comes after";
  PushText("z");
  PumpEvents();
  ClearTypedChars();
  EXPECT_EQ(PeekTypedChar(), 0);
}

// Upper case does nothing in play, by the rules; the player is told why.
TEST_F(Input, CapitalsReachTheGameAndBringUpTheCapsLockNote) {
  const struct {
    const char* typed;
    bool note;
  } cases[] = {{"a", false}, {"q", false}, {"x", false}, {"A", true}, {"Q", true}};
  for (const auto& tc : cases) {
    // Hidden in every round, or the note from "A" would make "Q" pass by itself.
    sdl::HideNotice();
    ClearTypedChars();
    PushText(tc.typed);
    ASSERT_TRUE(PumpEvents());
    EXPECT_EQ(PeekTypedChar(), tc.typed[0]) << tc.typed << " reaches the game as typed";
    EXPECT_EQ(sdl::NoticeShown(), tc.note) << tc.typed;
  }
}

TEST_F(Input, InactiveWindowHoldsTheLoopAndSeesNoKeys) {
  // The whole sequence is queued before the pump, which waits until focus returns; without the
  // last event it would not come back.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushText("a");
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  ClearTypedChars();
  EXPECT_TRUE(PumpEvents());
  EXPECT_FALSE(IsKeyDown(kKeyRight));
  EXPECT_EQ(PeekTypedChar(), 0);
}

// A player with only a mouse pauses with its middle button; a click on the
// paused game, half a second later, resumes it, and is no press of a panel.
TEST_F(Input, TheMiddleButtonPausesAndAClickResumes) {
  static std::atomic<bool> clicked;
  clicked = false;
  SDL_Event middle{};
  middle.type = SDL_MOUSEBUTTONDOWN;
  middle.button.button = SDL_BUTTON_MIDDLE;
  middle.button.windowID = SDL_GetWindowID(sdl::video().window);
  SDL_PushEvent(&middle);
  const SDL_TimerID timer = SDL_AddTimer(500, [](Uint32, void*) -> Uint32 {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 300;
    e.button.windowID = SDL_GetWindowID(sdl::video().window);
    SDL_PushEvent(&e);
    clicked = true;
    return 0;
  }, nullptr);
  ASSERT_TRUE(PumpEvents());
  SDL_RemoveTimer(timer);
  EXPECT_TRUE(clicked) << "the frame went on while paused";
  PointerInput p;
  ReadPointer(p);
  EXPECT_FALSE(p.pressed) << "the click that resumed pressed a panel";
}

TEST_F(Input, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(PumpEvents());
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(PumpEvents());
  // Asked again with an empty queue, the loop must remember that the window was closed.
  EXPECT_FALSE(PumpEvents());
}

}  // namespace
