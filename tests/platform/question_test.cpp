// The play-again question answered by keyboard and mouse, and keys from the
// play kept from answering it (overlays/question.cpp).
#include <cstring>
#include <thread>

#include "game/game.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_events.h"
#include "sdl_fixture.h"

namespace {

using sdltest::PushClick;
using sdltest::PushKey;
using sdltest::PushWindow;

using Question = sdltest::Platform;

TEST_F(Question, TheQuestionAnswersByKeyboardAndMouse) {
  const struct {
    const char* name;
    void (*feed)();
    bool answer;
  } cases[] = {
      {"Enter takes the default, Yes", [] { PushKey(SDL_SCANCODE_RETURN, true); }, true},
      {"Right then Enter is No", [] { PushKey(SDL_SCANCODE_RIGHT, true); PushKey(SDL_SCANCODE_RETURN, true); }, false},
      {"N is No", [] { PushKey(SDL_SCANCODE_N, true); }, false},
      {"Escape is No", [] { PushKey(SDL_SCANCODE_ESCAPE, true); }, false},
      {"Backspace quits: No", [] { PushKey(SDL_SCANCODE_BACKSPACE, true); }, false},
      {"a click on No", [] { PushClick(430, 372); }, false},
      {"a click on Yes", [] { PushClick(288, 372); }, true},
      // A finger's tap, 44 CSS pixels on a phone, lands off the drawn button.
      {"a tap 28 px below Yes", [] { PushClick(288, 400); }, true},
      {"a tap 30 px above No", [] { PushClick(430, 342); }, false},
      {"a tap between the buttons, on No's side", [] { PushClick(362, 372); }, false},
  };
  for (const auto& tc : cases) {
    // Fed once the question has been up for longer than it stays deaf.
    std::thread feeder([&tc] {
      SDL_Delay(350);
      tc.feed();
    });
    EXPECT_EQ(AskYesNo("もう一度プレイされますか？", "確認"), tc.answer) << tc.name;
    feeder.join();
    EXPECT_TRUE(PumpEvents());
    EXPECT_FALSE(IsKeyDown(kKeyBackspace)) << tc.name << ": the answer does not reach the game";
  }
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(AskYesNo("?", "確認"), false) << "closing the window counts as No";
  EXPECT_FALSE(PumpEvents());
}

// Escape pauses in play: pressed as the stack tops out, or held from before,
// it must not answer the question that has just opened.
TEST_F(Question, KeysFromThePlayDoNotAnswerTheQuestion) {
  PushKey(SDL_SCANCODE_ESCAPE, true);
  std::thread feeder([] {
    SDL_Delay(100);
    PushKey(SDL_SCANCODE_N, true);  // within the first moment
    SDL_Delay(300);
    PushKey(SDL_SCANCODE_N, true, true);  // a key held down, repeating
    SDL_Delay(50);
    PushKey(SDL_SCANCODE_Y, true);
  });
  EXPECT_TRUE(AskYesNo("?", "確認"));
  feeder.join();
}

}  // namespace
