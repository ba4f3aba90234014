// The game with its frames timed: linked with --wrap around PresentFrame, so
// the measured program is the real one, loop, pacing and all.
#include <cstdlib>

#include "frame_stats.h"

namespace {
bench::FrameStats stats;
bool registered = false;
}  // namespace

extern "C" {
void __real__Z12PresentFramev();

void __wrap__Z12PresentFramev() {
  __real__Z12PresentFramev();
  stats.Frame();
  if (!registered) {
    registered = true;
    std::atexit([] { stats.Report("game"); });
  }
}
}
