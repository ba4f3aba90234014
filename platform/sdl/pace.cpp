// Which pacing the window's frames follow: live play's, or while a recording
// plays the replay viewer's. The one place that tells them apart.
#include "pacing.h"
#include "replay.h"
#include "viewer.h"

namespace sdl {

Pacing& Pace() { return Journal().Replaying() ? ReplayPacing() : LivePlay(); }

bool HandOver() {
  if (!Journal().Replaying() || !ReplayPacing().HandsOver() || !TakeOverReplay()) return false;
  ReplayPacing().Reset();
  return true;
}

void ResetPacing() {
  LivePlay().Reset();
  ReplayPacing().Reset();
}

}  // namespace sdl
