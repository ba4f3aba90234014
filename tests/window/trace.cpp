// A traced build of the game for the window tests: the real program, with the
// frame's state printed to stdout whenever it changes and the question's
// answer reported. Linked with --wrap around two platform calls, so the
// game's own code carries no hook.
#include <cstdio>
#include <string>

#include "rules/rules.h"

extern "C" {
void __real__Z12PresentFramev();
bool __real__Z8AskYesNoPKcS0_(const char* text, const char* caption);

void __wrap__Z12PresentFramev() {
  static std::string last;
  std::string line = "cursor " + std::to_string(cursorColumn) + " " + std::to_string(cursorRow) + " score " +
                     std::to_string(score) + " level " + std::to_string(speedLevel) + " state " +
                     std::to_string(gameState) + " rise " + std::to_string(riseOffset) + " rows ";
  for (int r = kTopOutRow; r >= 1; --r) {
    for (int c = 0; c < kColumns; ++c) {
      const int k = CellAt(c, r).kind;
      line += k == 0 ? '.' : k <= 4 ? "HSTC"[k - 1] : '*';
    }
    if (r > 1) line += '/';
  }
  if (line != last) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    last = line;
  }
  __real__Z12PresentFramev();
}

bool __wrap__Z8AskYesNoPKcS0_(const char* text, const char* caption) {
  std::printf("ask %s|%s\n", caption, text);
  std::fflush(stdout);
  const bool answer = __real__Z8AskYesNoPKcS0_(text, caption);
  std::printf("answer %s\n", answer ? "yes" : "no");
  std::fflush(stdout);
  return answer;
}
}
