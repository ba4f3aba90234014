// The pause screen: the last frame dimmed, with "PAUSE" over the area the
// game names (SetFocusArea).
#pragma once

namespace sdl {

// Draws it and shows it at once; the next frame draws the game again in full.
void ShowPaused();

}  // namespace sdl
