// The pause screen: the last frame dimmed, with "PAUSE" over the area the
// game names (SetFocusArea).
#pragma once

#include <SDL.h>

namespace sdl {

// Draws it and shows it at once; the next frame draws the game again in full.
void ShowPaused();
// The area the game names with SetFocusArea; empty when it named none.
SDL_Rect FocusArea();

}  // namespace sdl
