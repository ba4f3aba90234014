// The floor for the input-to-screen benchmarks: a window of the game's size,
// on the same video and render driver, that redraws the moment a key or
// pointer event arrives. Left and Right move a box two panels wide one panel,
// where the game's cursor would be; two blocks stand where the game's panels
// in columns 2 and 3 of board row 3 are, and a held pointer carried half a
// panel from where it was pressed swaps them, as the game's drag does. The
// two lie in the different bands bench/input_latency.cpp watches.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/picture.h"

namespace {

void Fill(SDL_Renderer* r, int x, int y, int w, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_SetRenderDrawColor(r, red, green, blue, 255);
  const SDL_Rect box{x, y, w, kPanelSize};
  SDL_RenderFillRect(r, &box);
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("inputwindow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                   kScreenHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w != nullptr ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (r == nullptr) return 1;
  int column = 2;  // the box's
  bool swapped = false, held = false, running = true, dirty = true;
  int pressX = 0, pressColumn = 0;  // the drag's
  while (running) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) break;
    do {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RIGHT && column < 4) ++column, dirty = true;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_LEFT && column > 0) --column, dirty = true;
      if (e.type == SDL_WINDOWEVENT) dirty = true;
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        held = true;
        pressX = e.button.x;
        pressColumn = std::clamp(ColumnAt(e.button.x, kPanelSize), 2, 3);
      }
      if (e.type == SDL_MOUSEBUTTONUP) held = false;
      if (e.type == SDL_MOUSEMOTION && held) {
        const int dx = e.motion.x - pressX;
        const int travelled = (std::abs(dx) + kPanelSize / 2) / kPanelSize;
        const int to = std::clamp(pressColumn + (dx < 0 ? -travelled : travelled), 2, 3);
        if (to != pressColumn) {
          swapped = !swapped;
          pressColumn = to;
          pressX = e.motion.x;
          dirty = true;
        }
      }
    } while (SDL_PollEvent(&e));
    if (!dirty) continue;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Fill(r, PanelLeft(column, kPanelSize), 420, 2 * kPanelSize, 255, 255, 255);
    for (int c : {2, 3}) {
      const bool red = (c == 2) != swapped;
      Fill(r, PanelLeft(c, kPanelSize), kScreenHeight - 5 * kPanelSize / 2, kPanelSize, red ? 255 : 0, red ? 0 : 255, 0);
    }
    SDL_RenderPresent(r);
    dirty = false;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
