// The window and its renderer: one of each, for the life of the platform.
#pragma once

#include <SDL.h>

#include "platform/picture.h"

namespace sdl {

// The game's picture, until the game sets its size.
constexpr int kDefaultWidth = kScreenWidth;
constexpr int kDefaultHeight = kScreenHeight;

struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool closed = false;  // the window was closed or a quit request arrived
};
Video& video();

}  // namespace sdl
