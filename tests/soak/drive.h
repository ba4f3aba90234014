// Drives the real frame loop on the scripted platform with input from a
// source of choices: arrows held and released, typed characters, uneven
// clock steps and stalls of seconds, random answers to the question, games
// ended and started again. The invariants are checked after every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"
#include "game/invariants.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace drive {

// Returns a choice in 0 .. n - 1. When it runs dry, it returns 0.
using Source = std::function<int(int n)>;

struct Result {
  long long frames = 0;  // frames run
  int runs = 0;          // times the program was started
  std::string broken;    // the first broken invariant, "" when none
  long long brokenAt = -1;
  // How far play went: a soak that never chains or levels up proves little.
  int bestScore = 0, bestLevel = 1, longestQueue = 0;
};

inline void FreshProgram() {
  fixture::FreshProgram();
}

// One frame's input, chosen at the start of the frame.
inline void ChooseInput(const Source& next) {
  script::State& s = script::state();
  static constexpr int kArrows[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown};
  for (int key : kArrows)
    if (next(8) == 0) s.keyDown[key] = !s.keyDown[key];
  switch (next(16)) {
    case 0: case 1: case 2: case 3: s.chars.push_back('a'); break;
    case 4: s.chars.push_back('q'); break;
    case 5: s.chars.push_back("Aq\x1c\x1d\x1e\x1fz "[next(8)]); break;
    case 6: for (int i = next(40); i > 0; --i) s.chars.push_back(next(2) ? 'a' : 'q'); break;
    default: break;
  }
  // Mostly a steady 60 Hz; now and then an uneven frame or a stall.
  switch (next(64)) {
    case 0: s.now += next(5000); break;  // a stall: a held window, a slow disk
    case 1: case 2: case 3: s.msPerFrame = next(41); break;
    case 4: s.msPerFrame = 16; break;
    default: break;
  }
  s.keyDown[kKeyBackspace] = next(20000) == 0;  // rarely, the player quits
  s.calendar = 1000 + next(1 << 20);
  if (s.answers.empty()) s.answers.push_back(next(10) != 0);
}

// Runs programs one after another until `frames` frames have run or the
// invariants break. `setUp(program, frame)` may change the game at the start
// of a frame, before its input is chosen.
inline Result Run(long long frames, const Source& next, const std::function<void(int, int)>& setUp = nullptr) {
  Result result;
  while (result.frames < frames && result.broken.empty()) {
    FreshProgram();
    const int program = result.runs;
    ++result.runs;
    script::state().onFrame = [&](int frame) {
      script::State& s = script::state();
      s.log.clear();  // nothing reads it; it would grow for ever
      if (frame > 0) {
        const std::string broken = CheckInvariants();
        if (!broken.empty()) {
          result.broken = broken;
          result.brokenAt = result.frames;
          s.closed = true;
          return;
        }
      }
      if (score > result.bestScore) result.bestScore = score;
      if (speedLevel > result.bestLevel) result.bestLevel = speedLevel;
      if (eraseQueue.count > result.longestQueue) result.longestQueue = eraseQueue.count;
      if (result.frames >= frames) {
        s.closed = true;
        return;
      }
      ++result.frames;
      if (setUp) setUp(program, frame);
      ChooseInput(next);
    };
    RunGame();
  }
  return result;
}

}  // namespace drive
