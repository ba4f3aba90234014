// The game with its frames timed through the platform's observer, so the
// measured program is the real one, loop, pacing and all.
#include <cstdlib>

#include "frame_stats.h"
#include "platform/sdl/observer.h"

namespace {

bench::FrameStats stats;

void FrameShown() {
  static bool registered = false;
  stats.Frame();
  if (!registered) {
    registered = true;
    std::atexit([] { stats.Report("game"); });
  }
}

sdl::Observer Probe() {
  sdl::Observer o;
  o.afterPresent = FrameShown;
  return o;
}

[[maybe_unused]] const bool installed = sdl::InstallObserver(Probe());

}  // namespace
