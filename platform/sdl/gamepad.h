// Gamepads.
#pragma once

#include <SDL.h>

namespace sdl {

// Pads picked up and dropped as they come and go. Their d-pad and left
// stick hold the arrow keys, south, west and the shoulders are buttons the
// game binds (BindButton), start pauses, back shows how to play, the
// triggers step the volume.
enum class PadAction { Nothing, TogglePause, VolumeDown, VolumeUp, Help };
void OpenGamepads();
void CloseGamepads();
bool GamepadsOpen();  // any pad in use
// Feeds a pad event to the key state; true when it was a pad event.
bool GamepadEvent(const SDL_Event& e, PadAction& action);
// In the question: -1 none, 0 move the focus, 1 answer the focused button,
// 2 answer No.
int GamepadAnswer(const SDL_Event& e);

}  // namespace sdl
