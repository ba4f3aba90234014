// The floor for the key-to-screen benchmark: a window of the game's size, on
// the same video and render driver, that redraws the moment a key event
// arrives: a box two panels wide moves one panel left or right, where the
// game's cursor would be.
#include <SDL.h>

#include "platform/picture.h"

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("keywindow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 640,
                                   SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w != nullptr ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (r == nullptr) return 1;
  int column = 2;
  bool running = true, dirty = true;
  while (running) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) break;
    do {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RIGHT && column < 4) ++column, dirty = true;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_LEFT && column > 0) --column, dirty = true;
      if (e.type == SDL_WINDOWEVENT) dirty = true;
    } while (SDL_PollEvent(&e));
    if (!dirty) continue;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    const SDL_Rect box{PanelLeft(column, kPanelSize), 420, 2 * kPanelSize, kPanelSize};
    SDL_RenderFillRect(r, &box);
    SDL_RenderPresent(r);
    dirty = false;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
