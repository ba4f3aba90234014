// The master volume overlay.
#pragma once

#include <SDL.h>

namespace sdl {

// The master volume, stepped with - and =, muted with M, shown
// briefly over the window and kept in the settings file.
void ApplyVolume();  // the level in the settings, to the sound
void HideVolume();   // the window closes: no overlay left for the next
bool VolumeKey(const SDL_Event& e);  // true when it was a volume key
void StepVolume(int steps);          // up or down by 10 % a step, unmuted
bool VolumeShown();                  // the overlay is up (or just went)
void DrawVolume();                   // draws it over the frame

}  // namespace sdl
