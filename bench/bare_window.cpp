// The platform's floor for the frame benchmark: a window of the game's size
// that only clears and presents, on the same video and render driver as the
// game (SDL's software renderer, no GL-backed window surface). Presenting does
// not block there, so it sleeps to the next 60 Hz deadline like the game.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "frame_stats.h"

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 640, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w != nullptr ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (r == nullptr) return 1;
  bench::FrameStats stats;
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::microseconds(16667);
  auto deadline = Clock::now();
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)) running = false;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    stats.Frame();
    deadline += period;
    if (Clock::now() - deadline > period) deadline = Clock::now();
    std::this_thread::sleep_until(deadline);
  }
  stats.Report("bare");
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
