// The key state and the typed characters.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/journal/journal.h"
#include "platform/platform.h"

namespace sdl {

// Feeds one event to the key state and the typed-character buffer.
void InputEvent(const SDL_Event& event);
// Starts a new frame's key sample: key-downs latched last frame are dropped.
void InputNewFrame();
// Forgets every key and the pointer (the window lost focus).
void InputReleaseAll();
// A gamepad holds or lets go of a key, and types a character.
void InputHold(int code, bool held);
void InputType(int c);
// A button was pressed: it types what the game bound to it, if anything.
void InputButton(PlayButton button);
// The characters bound to buttons, each once, in the buttons' order.
const std::string& BoundLetters();
// The platform key code for an SDL scancode, 0 when it has none.
int KeyCodeFor(SDL_Scancode scancode);

// For replays: the frame's key state and typed characters.
void InputCapture(journal::KeyState& keys, std::vector<int>& chars);
void InputReplace(const journal::KeyState& keys, const std::vector<int>& chars);

}  // namespace sdl
