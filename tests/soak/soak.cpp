// The soak run: millions of frames of random play, seeded and repeatable.
//   soak [FRAMES [SEED]]     defaults: 300000 frames, seed 1
// Prints the seed, frames and games; on a broken invariant, the seed and frame
// to reproduce it with, and exits 1.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "drive.h"

int main(int argc, char** argv) {
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 300000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: soak [FRAMES [SEED]]\n");
    return 2;
  }
  std::mt19937_64 random(seed);
  const drive::Source next = [&](int n) {
    return n <= 1 ? 0 : static_cast<int>(random() % static_cast<unsigned long long>(n));
  };
  // Random play seldom scores much: every other game starts its first frame
  // at a level and score that a long game would have reached, so the fast
  // steps and the rise at every frame are soaked too.
  const auto setUp = [&](int, int frame) {
    if (frame != 1 || next(2) == 0) return;
    speedLevel = 1 + next(kMaxSpeedLevel);
    score = (speedLevel - 1) * 1000 + next(10) * 100;
  };
  const drive::Result r = drive::Run(frames, next, setUp);
  if (!r.broken.empty()) {
    std::printf("soak: seed %lu: frame %lld: %s\n", seed, r.brokenAt, r.broken.c_str());
    return 1;
  }
  std::printf("soak: seed %lu: %lld frames, %d programs, best score %d, best level %d, longest erase queue %d: "
              "invariants held\n",
              seed, r.frames, r.runs, r.bestScore, r.bestLevel, r.longestQueue);
  return 0;
}
