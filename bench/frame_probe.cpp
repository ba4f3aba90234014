// The game with its frames timed: linked with --wrap around ScreenFlip, so
// the measured program is the real one, loop, pacing and all.
#include <cstdlib>

#include "frame_stats.h"

namespace {
bench::FrameStats stats;
bool registered = false;
}  // namespace

extern "C" {
int __real__Z10ScreenFlipv();

int __wrap__Z10ScreenFlipv() {
  const int result = __real__Z10ScreenFlipv();
  stats.Frame();
  if (!registered) {
    registered = true;
    std::atexit([] { stats.Report("game"); });
  }
  return result;
}
}
