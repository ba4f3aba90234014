// The replay viewer: pause, step, speed and seek over a recording that plays
// in the window, by keys, pad, mouse and touch, and the bar that shows where
// the replay is. The seeking itself is the journal's (journal::Viewer); the
// rest of the platform sees the viewer only as the replay's pacing.
#pragma once

#include "pacing.h"

namespace sdl {

// A replay's frames, from its first until the window closes (or the run
// plays through, PlaysThrough in replay.h): held while paused and at the
// end, played unseen between the high speeds' shown frames and by a seek,
// the bar over every shown one. The recording types for the game: the
// viewer's keys, buttons and clicks are its own.
Pacing& ReplayPacing();

}  // namespace sdl
