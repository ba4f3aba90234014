// A day's game as the desktop records it, for the service's tests: dealt by
// the generator from the day's midnight, played by the test bot, ended by
// Backspace after FRAMES frames (or No at the first top-out). Each VARIANT
// plays otherwise, to another score.
//   record_day DAY VARIANT FRAMES FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.h"
#include "platform/journal/day.h"
#include "platform/journal/random.h"
#include "platform/scripted/scripted_platform.h"
#include "rules/rules.h"
#include "tests/fixtures/program.h"
#include "tests/replays/bot.h"

int main(int argc, char** argv) {
  long long midnight = 0;
  std::string why;
  if (argc != 5 || !journal::DayMidnight(argv[1], 1LL << 40, midnight, why)) {
    std::fprintf(stderr, "usage: record_day YYYY-MM-DD VARIANT FRAMES FILE %s\n", why.c_str());
    return 2;
  }
  const int variant = std::atoi(argv[2]), frames = std::atoi(argv[3]);
  fixture::FreshProgram();
  script::State& s = script::state();
  s.day = static_cast<unsigned>(midnight);
  // The generator's draws for the day, as every platform deals them.
  journal::Random random;
  random.Seed(static_cast<unsigned>(midnight));
  for (int i = 0; i < 200000; ++i) s.draws.push_back(random.Draw());
  journal::GameLine game;
  game.day = argv[1];
  if (!s.session.Record(argv[4], "1.0.0", why, game)) {
    std::fprintf(stderr, "record_day: %s\n", why.c_str());
    return 1;
  }
  s.onFrame = [&](int frame) {
    s.msPerFrame = frame % 3 == 2 ? 16 : 17;
    s.chars.clear();
    bot::Play(frame, variant % 2 == 0, 4 + variant % 7);
    s.keyDown[kKeyBackspace] = frame >= frames;
  };
  RunGame();
  std::printf("%s %d %d\n", argv[4], score, speedLevel);
  return 0;
}
