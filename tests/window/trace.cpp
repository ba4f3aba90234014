// A traced build of the game for the window tests: the real program, with the
// frame's state printed to stdout whenever it changes and the question and
// its answer and the how-to-play card reported, through the platform's
// observer.
#include <cstdio>
#include <string>

#include "platform/sdl/observer.h"
#include "rules/rules.h"

namespace {

void PrintState() {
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
}

void PrintQuestion(const char* text, const char* caption) {
  std::printf("ask %s|%s\n", caption, text);
  std::fflush(stdout);
}

void PrintAnswer(bool yes) {
  std::printf("answer %s\n", yes ? "yes" : "no");
  std::fflush(stdout);
}

void PrintHelp(bool up) {
  std::printf("help %s\n", up ? "up" : "away");
  std::fflush(stdout);
}

void PrintFigures(const char* shown) {
  std::printf("end %s\n", shown);
  std::fflush(stdout);
}

void PrintTakeOver() {
  std::printf("took over\n");
  std::fflush(stdout);
}

sdl::Observer Tracer() {
  sdl::Observer o;
  o.beforePresent = PrintState;
  o.asked = PrintQuestion;
  o.answered = PrintAnswer;
  o.help = PrintHelp;
  o.figures = PrintFigures;
  o.tookOver = PrintTakeOver;
  return o;
}

[[maybe_unused]] const bool installed = sdl::InstallObserver(Tracer());

}  // namespace
