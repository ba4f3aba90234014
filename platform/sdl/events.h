// What comes from the window between frames: window events, the pause, the
// platform's own keys, and the wait for each frame's start.
#pragma once

#include <SDL.h>

namespace sdl {

// The window's events go down an ordered list of handlers, each saying
// whether it took the event; the frame loop's list and the question's begin
// with these, which hold in every state:
// - the window's own: quit, display and window events (closed, exposed,
//   resized, focus lost and regained);
bool WindowEvent(const SDL_Event& e);
// - pads plugged in and pulled out.
bool PadPlugged(const SDL_Event& e);
// The list as template arguments, each handler called directly: the page's
// waits (ASYNCIFY) may not be reached through a function pointer.
template <bool (*... Handlers)(const SDL_Event&)>
bool Dispatch(const SDL_Event& e) {
  return (Handlers(e) || ...);
}

// The window was closed, or a quit request arrived (which closes it).
bool QuitRequested();
// A fresh window: active, not paused.
void ResetEvents();
// The replay was ended before its end (the viewer's Backspace, the window
// closed).
bool ReplayStoppedEarly();

}  // namespace sdl
