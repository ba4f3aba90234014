// Time of a new game's asset load (first and repeated) and of one frame's
// drawing, on the real SDL platform. Run from the repository root (dat/).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/game.h"
#include "platform/platform.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/video.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Summary(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-28s median %7.3f ms   p99 %7.3f ms   (%zu runs)\n", what, v[v.size() / 2], v[v.size() * 99 / 100],
              v.size());
}

}  // namespace

int main() {
  if (!OpenPlatform()) {
    std::fprintf(stderr, "assets_bench: no display\n");
    return 1;
  }
  SetWindowSize(720, 640);
  sdl::SettleAudio(true);  // count the sounds' decoding too, not just their queueing

  // Pictures decode in the background; the first drawing waits for them.
  auto t0 = Clock::now();
  NewGame();
  const auto called = Clock::now();
  BeginFrame();
  DrawScreen();
  std::printf("%-28s %7.3f ms   (the call: %.3f ms)\n", "first new game, drawn", Ms(t0, Clock::now()), Ms(t0, called));

  std::vector<double> repeated;
  for (int i = 0; i < 300; ++i) {
    t0 = Clock::now();
    NewGame();
    BeginFrame();
    DrawScreen();
    repeated.push_back(Ms(t0, Clock::now()));
  }
  Summary("repeated new game, drawn", repeated);

  // A busy board: every row up to 16 holds panels, a few of them tagged.
  for (int r = 1; r <= 16; ++r)
    for (int c = 0; c < kColumns; ++c) CellAt(c, r).kind = (c + r) % 4 + 1;
  CellAt(2, 6).groupTag = 1;
  std::vector<double> frames;
  for (int i = 0; i < 1000; ++i) {
    riseOffset = i % 40;  // every frame differs, so every frame is drawn
    t0 = Clock::now();
    BeginFrame();
    DrawScreen();
    DrawCursor();
    if (sdl::FrameDraw(false)) SDL_RenderPresent(sdl::video().renderer);
    frames.push_back(Ms(t0, Clock::now()));
  }
  Summary("frame drawing and present", frames);
  ClosePlatform();
  return 0;
}
