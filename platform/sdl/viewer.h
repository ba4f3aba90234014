// The replay viewer: pause, step, speed and seek over a recording that plays
// in the window, by keys, pad, mouse and touch, and the bar that shows where
// the replay is. The seeking itself is the journal's (journal::Viewer).
#pragma once

#include <SDL.h>

#include <chrono>

namespace sdl {

// A replay, from its first frame, until the window closes.
bool ViewerOn();
// The viewer's keys, buttons and clicks: true when the event was one (the
// game never sees them: a replay's input is the recording's).
bool ViewerEvent(const SDL_Event& e);
// At PumpEvents, before the frame's wait: the loop is held (paused, at the
// end, between the slow speeds' frames) until this is false.
bool ViewerHolds();
// When the coming frame may start: at once but at the slow speeds (the
// frames played unseen between two shown take the time in between).
std::chrono::steady_clock::time_point ViewerNextStart(std::chrono::steady_clock::duration period);
// When a drawn frame is shown: a refresh after the last one.
std::chrono::steady_clock::time_point ViewerShowAt(std::chrono::steady_clock::duration period);
// The frame being played is not shown: a seek's way, or the high speeds'
// frames between two shown.
bool ViewerSkipsFrame();
// The coming frame is likely to be one not shown (a seek's, a scan's).
bool ViewerSkipsNext();
// The frame was presented (or, not shown, passed over).
void ViewerPresented(bool shown);
// Redraws the frame on show with the bar (held, the bar changed).
void ViewerRepaint();
// Over a presented frame: the bar, which says it is a replay.
void DrawViewer();
// The frame starts (no longer held): a step asked is taken.
void ViewerFrameStarts();
// The frame's input is the recording's: a pass played ahead, unseen, is
// not heard either (the sound on show goes on as it was).
void ViewerInputTaken();
// At each PumpEvents: the sound follows the viewer (silent while seeking,
// paused or above 2x).
void ViewerNewFrame();
// The replay is to play to its end and the program to end there (a script's
// replay), instead of holding at the end for the player.
void ViewerPlaysThrough();
// Backspace (or the pad's Back) asked the replay to end.
bool ViewerStops();
void ResetViewer();

}  // namespace sdl
