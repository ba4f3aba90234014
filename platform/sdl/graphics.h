// Pictures: loading, stretching, brightness and the colour negative.
#pragma once

#include <SDL.h>

namespace sdl {

void ResetDrawState();
void ReleasePictures();
SDL_Color Brightness();  // the current SetBrightness factors, 0..255 each

}  // namespace sdl
