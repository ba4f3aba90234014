// A frame from start to screen: the game's drawing, the overlays over it,
// the copy to the window's scale, shown at its moment.
#include "frame.h"
#include "observer.h"
#include "overlays/day.h"
#include "overlays/notice.h"
#include "overlays/volume.h"
#include "pacing.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "scaling.h"
#include "text.h"
#include "video.h"

using namespace sdl;

bool BeginFrame() {
  Video& v = video();
  if (v.renderer == nullptr) return false;
  FrameBegin();
  TextNewFrame();
  return true;
}

namespace sdl {
namespace {

Observer observer;

void Present() {
  if (video().renderer == nullptr) return;
  // Both asked every frame: each notes when its overlay goes. A replay's
  // bar is always up.
  const bool volume = VolumeShown();
  const bool notice = NoticeShown();
  Pacing& pace = Pace();
  const bool changed = FrameDraw(volume || notice || pace.Overlaid());
  if (changed) {
    DrawVolume();
    DrawNotice();
    DrawDay();
    pace.DrawOverlay();
    ComposeWindow();
  }
  // A frame a key started is shown at once, the others at a steady point of
  // their interval; a replay's a refresh after the one before.
  const FramePacer::Time showAt = pace.ShowAt(FramePacer::Clock::now());
  if (FramePacer::Clock::now() < showAt) os::SleepUntil(showAt);
  const FramePacer::Time showing = FramePacer::Clock::now();
  if (changed) ShowPicture();
  pace.Shown(showing, FramePacer::Clock::now());
}

}  // namespace

bool InstallObserver(const Observer& o) {
  observer = o;
  return true;
}

const Observer& CurrentObserver() { return observer; }

}  // namespace sdl

void PresentFrame() {
  // A frame that is not shown is not seen by an observer either.
  if (!Pace().Shows()) return Pace().PassedOver();
  if (observer.beforePresent != nullptr) observer.beforePresent();
  Present();
  if (observer.afterPresent != nullptr) observer.afterPresent();
}
