// What comes from the window between frames: window events, the pause, the
// platform's own keys, and the wait for each frame's start.
#pragma once

namespace sdl {

// The window was closed, or a quit request arrived (which closes it).
bool QuitRequested();
// A fresh window: active, not paused.
void ResetEvents();
// The replay's viewer ended it early (Backspace, the window closed).
bool ViewerStopped();

}  // namespace sdl
