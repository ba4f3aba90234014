// The pointer: the mouse's left button or one finger, in the picture's
// pixels; and the right button, which types the raise key's character.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

namespace sdl {

// Feeds one event; true when it was the pointer's (mouse or finger).
bool PointerEvent(const SDL_Event& event);
// Starts a new frame's pointer: a press of the last frame is no longer new;
// a held right button types its next repeat when due.
void PointerNewFrame();
// Forgets the pointer (focus lost, the question answered, paused).
void PointerReleaseAll();
// Whether the event is the pointer's press or a move of a held pointer that
// the game would act on (PointerQuietBetween): the frame then starts at
// once, as for a key.
bool IsPointerInput(const SDL_Event& event);
// The mouse pointer's wish (ShowMousePointer): shown when the mouse moves,
// hidden while keys are typed.
void WantMousePointer(bool visible);

// For replays: the frame's pointer.
void PointerCapture(PointerInput& pointer);
void PointerReplace(const PointerInput& pointer);

}  // namespace sdl
