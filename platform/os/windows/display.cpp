// The display on Windows: always there, and SDL's own answers serve.
#include "platform/os/os.h"

namespace os {

DisplayChoice ChooseDisplay() { return DisplayChoice{}; }

void CatchDisplayLoss(void (*)()) {}

bool PageScalesWindow() { return false; }
const char* KeptGamesWord() {
  return "Every game is kept: kururira.exe --replay watches the newest again (F1 there shows the viewer's keys), "
         "--replays lists them.";
}
bool PlaysByTouch() { return false; }
void TellPaused(bool) {}
void TellReplayAtEnd(bool) {}
void TellRecording(const std::string&) {}
void TellGameKept(const std::string&, const std::string&) {}
void TellDayResult(const std::string&) {}

bool MapWindowInTime(SDL_Window*, std::string&) { return true; }  // shown by SDL at once
bool NativeWindowSize(SDL_Window*, int&, int&) { return false; }
// SDL hears of a new resolution from the system and tells the game.
bool ScreenSize(SDL_Window*, int&, int&) { return false; }

}  // namespace os
