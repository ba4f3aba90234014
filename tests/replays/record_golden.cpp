// Records the golden replays under tests/replays/ by playing scripted games
// on the scripted platform: run it (scripts/record-golden.sh) after changing
// a rule on purpose, and commit the new files.
//   record_golden DIR
//   record_golden --minutes N FILE   a bot's game of N minutes (the seek benchmark's)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bot.h"
#include "game/game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "tests/fixtures/program.h"

namespace {

struct Outcome {
  int frames = 0, bestTag = 0, bestLevel = 0, questions = 0;
};

// Plays one recorded game; `play(frame)` feeds the frame's input and returns
// false to end it with Backspace.
template <typename Play>
Outcome Record(const std::string& path, std::deque<bool> answers, Play play) {
  fixture::FreshProgram();
  script::State& s = script::state();
  s.calendar = 1765800000;  // a fixed calendar: the boards come out the same each time
  s.answers = std::move(answers);
  Outcome out;
  if (!RecordTo(path.c_str(), "golden")) {
    std::fprintf(stderr, "record_golden: cannot write %s\n", path.c_str());
    return out;
  }
  s.onFrame = [&](int frame) {
    out.frames = frame;
    if (currentTag > out.bestTag) out.bestTag = currentTag;
    if (speedLevel > out.bestLevel) out.bestLevel = speedLevel;
    s.msPerFrame = frame % 3 == 2 ? 16 : 17;  // 60 Hz in whole milliseconds
    s.chars.clear();
    s.keyDown[kKeyBackspace] = !play(frame);
  };
  RunGame();
  out.questions = script::Count(script::Op::Ask);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--minutes") {
    const int frames = std::atoi(argv[2]) * 60 * 60;
    if (frames <= 0) return 2;
    // Played well, and again after each top-out, until the time is up.
    const Outcome game = Record(argv[3], std::deque<bool>(1000, true), [&](int frame) {
      bot::Play(frame, true, speedLevel < 8 ? 9 : 5);
      return frame < frames;
    });
    std::printf("%s: %d frames, level %d, %d questions\n", argv[3], game.frames, game.bestLevel, game.questions);
    return game.frames >= frames ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_golden DIR | --minutes N FILE\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  // A chain: the player keeps swapping while groups wait, so later groups take
  // the next tag.
  int calm = 0;
  Outcome chain = Record(dir + "/chain.replay", {}, [&](int frame) {
    bot::Play(frame, true, 6);
    calm = currentTag >= 2 && QueueEmpty() ? calm + 1 : 0;
    return calm < 120 && frame < 20000;
  });
  std::printf("chain: %d frames, tags up to %d\n", chain.frames, chain.bestTag);
  ok = ok && chain.bestTag >= 2;

  // Pulled up until it tops out: Yes, a second game, topped out again: No.
  Outcome topOut = Record(dir + "/topout-yes-no.replay", {true, false}, [](int frame) {
    bot::Play(frame, false, kTopOutRow + 2);
    return frame < 20000;
  });
  std::printf("topout-yes-no: %d frames, %d questions\n", topOut.frames, topOut.questions);
  ok = ok && topOut.questions == 2;

  // A long game to a high speed level.
  Outcome long_ = Record(dir + "/long.replay", {}, [](int frame) {
    bot::Play(frame, true, speedLevel < 8 ? 9 : 5);
    return speedLevel < 25 && frame < 60000;
  });
  std::printf("long: %d frames, level %d, %d questions\n", long_.frames, long_.bestLevel, long_.questions);
  ok = ok && long_.bestLevel >= 25;
  return ok ? 0 : 1;
}
