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
#include "viewer.h"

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
  const bool replay = ViewerOn();
  const bool changed = FrameDraw(volume || notice || replay);
  if (changed) {
    DrawVolume();
    DrawNotice();
    DrawDay();
    DrawViewer();
    ComposeWindow();
  }
  // A replay's frame is shown a refresh after the one before: its start is
  // not paced, the frames played unseen before it take the time in between.
  if (replay) {
    const auto showAt = ViewerShowAt(Pacer().Period());
    if (FramePacer::Clock::now() < showAt) os::SleepUntil(showAt);
    ShowPicture();
    ViewerPresented(true);
    return;
  }
  // A frame a key started is shown at once; the others at a steady point of
  // their interval, so that frames stay evenly spaced.
  Pacer().FrameReady(FramePacer::Clock::now());
  const auto showAt = Pacer().ShowAt();
  if (FramePacer::Clock::now() < showAt) os::SleepUntil(showAt);
  const auto showing = FramePacer::Clock::now();
  if (changed) ShowPicture();
  Pacer().FrameShown(showing, FramePacer::Clock::now());
}

}  // namespace

bool InstallObserver(const Observer& o) {
  observer = o;
  return true;
}

const Observer& CurrentObserver() { return observer; }

}  // namespace sdl

void PresentFrame() {
  // A replay's frame that is not shown is not seen by an observer either.
  if (ViewerOn() && ViewerSkipsFrame()) return ViewerPresented(false);
  if (observer.beforePresent != nullptr) observer.beforePresent();
  Present();
  if (observer.afterPresent != nullptr) observer.afterPresent();
}
