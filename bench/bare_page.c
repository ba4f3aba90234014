/* The page's floor for the first-frame benchmark (scripts/bench-web.sh): a
   bare SDL2 page of the game's size, built with the same emcc and SDL2 as the
   game, that shows a picture of many colours as soon as it can and keeps
   presenting it. Built twice: on the browser's own main loop, and (with
   BARE_ASYNCIFY) on a loop of its own that yields with emscripten_sleep, as
   the game does. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void Frame(void) {
  /* Stripes of many colours: the benchmark's sign that the picture is up. */
  for (int i = 0; i < 48; ++i) {
    SDL_SetRenderDrawColor(renderer, (Uint8)(i * 5), (Uint8)(255 - i * 5), (Uint8)(i * 37), 255);
    SDL_Rect stripe = {i * 15, 0, 15, 640};
    SDL_RenderFillRect(renderer, &stripe);
  }
  SDL_RenderPresent(renderer);
}

int main(void) {
  /* The game's renderer: SDL's software one, on the canvas's 2D context. */
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 640, 0);
  renderer = window != NULL ? SDL_CreateRenderer(window, -1, 0) : NULL;
  if (renderer == NULL) return 1;
#ifdef BARE_ASYNCIFY
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    Frame();
    emscripten_sleep(16);
  }
#else
  emscripten_set_main_loop(Frame, 0, 1);
#endif
  return 0;
}
