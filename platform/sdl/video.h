// The window and its renderer: one of each, for the life of the platform.
#pragma once

#include <SDL.h>

namespace sdl {

constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 640;

struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool closed = false;  // the window was closed or a quit request arrived
};
Video& video();

}  // namespace sdl
