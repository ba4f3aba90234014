// The overlays' own drawing, straight into the current render target: they
// are drawn over the frame on show, outside the game's frame.
#pragma once

#include <SDL.h>

#include "video.h"

namespace sdl {

inline void Fill(const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha = 255) {
  SDL_SetRenderDrawBlendMode(video().renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(video().renderer, red, green, blue, alpha);
  SDL_RenderFillRect(video().renderer, &r);
}

inline void Outline(const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_SetRenderDrawBlendMode(video().renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(video().renderer, red, green, blue, 255);
  SDL_RenderDrawRect(video().renderer, &r);
}

}  // namespace sdl
