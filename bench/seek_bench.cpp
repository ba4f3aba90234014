// Seeking in a replay on the real SDL platform: how soon watching has every
// snapshot taken (and how evenly the frames come meanwhile), how long a seek
// to anywhere and a step one frame back take, and what the snapshots weigh.
// Run from the repository root (dat/), under a display:
//   seek_bench FILE [SEEKS]
//   seek_bench FILE cold     a seek to the end at the start, before any
//                            snapshot but the first is taken: the first
//                            frame shown on its way, and the end's
//   seek_bench FILE fast     the first 3 s at 16x, while the snapshots are
//                            still being taken: the frame interval
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/journal/journal.h"
#include "platform/platform.h"
#include "platform/sdl/observer.h"
#include "platform/sdl/replay.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum class Phase { Cold, Fast, Scan, Seeks, Backs, Done };

struct Bench {
  Phase phase = Phase::Scan;
  int seeks = 100;
  std::mt19937 random{20270103};
  Clock::time_point start, lastPresent, asked, drawn;
  long long target = 0;
  double scanMs = 0, coldMs = -1, coldFirstMs = -1;
  long long shownWhenScanned = 0;
  std::vector<double> scanIntervals, fastIntervals, seekWhole, seekWork, backWhole, backWork;
  long long wrongTarget = 0;
  size_t snapshotBytes = 0, snapshots = 0, passes = 0;
};
Bench bench;

void Quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void PushKey(SDL_Scancode code) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = code;
  SDL_PushEvent(&key);
}

void Ask(journal::Viewer& v, long long pass) {
  bench.target = pass;
  bench.asked = Clock::now();
  v.SeekTo(pass);
}

// A frame drawn, about to be shown at its moment: the frames a seek passes
// over are neither.
void BeforePresent() { bench.drawn = Clock::now(); }

// After each frame shown.
void AfterPresent() {
  journal::Viewer& v = sdl::Journal().View();
  const auto now = Clock::now();
  if (bench.start == Clock::time_point{}) bench.start = now;
  switch (bench.phase) {
    case Phase::Cold:
      if (bench.target == 0) {
        Ask(v, v.Last() - 1);
        break;
      }
      if (bench.coldFirstMs < 0) bench.coldFirstMs = Ms(bench.drawn - bench.asked);
      if (v.Seeking()) break;  // a frame on the way
      bench.coldMs = Ms(bench.drawn - bench.asked);
      if (v.Shown() != bench.target) ++bench.wrongTarget;
      bench.phase = Phase::Done;
      Quit();
      break;
    case Phase::Fast:
      if (bench.lastPresent == Clock::time_point{}) {
        for (int i = 0; i < 4; ++i) PushKey(SDL_SCANCODE_RIGHTBRACKET);  // 1x to 16x
      } else if (Ms(now - bench.start) > 200) {
        bench.fastIntervals.push_back(Ms(now - bench.lastPresent));
      }
      if (Ms(now - bench.start) > 3200 || v.ScanComplete()) {
        bench.passes = static_cast<size_t>(v.Shown());
        bench.snapshots = v.Snapshots();
        bench.scanMs = Ms(now - bench.start);
        bench.phase = Phase::Done;
        Quit();
      }
      break;
    case Phase::Scan:
      if (bench.lastPresent != Clock::time_point{}) bench.scanIntervals.push_back(Ms(now - bench.lastPresent));
      if (v.ScanComplete()) {
        bench.scanMs = Ms(now - bench.start);
        bench.shownWhenScanned = v.Shown();
        bench.phase = Phase::Seeks;
        Ask(v, 1 + static_cast<long long>(bench.random() % (v.Last() - 2)));
      }
      break;
    case Phase::Seeks:
    case Phase::Backs: {
      if (v.Shown() != bench.target) ++bench.wrongTarget;
      // Its work: up to the sought frame drawn; then it waits for its refresh.
      const bool seeking = bench.phase == Phase::Seeks;
      (seeking ? bench.seekWhole : bench.backWhole).push_back(Ms(now - bench.asked));
      (seeking ? bench.seekWork : bench.backWork).push_back(Ms(bench.drawn - bench.asked));
      if (seeking && static_cast<int>(bench.seekWhole.size()) == bench.seeks) bench.phase = Phase::Backs;
      if (!seeking && static_cast<int>(bench.backWhole.size()) == bench.seeks) bench.phase = Phase::Done;
      if (bench.phase == Phase::Seeks) Ask(v, 1 + static_cast<long long>(bench.random() % (v.Last() - 2)));
      if (bench.phase == Phase::Backs) Ask(v, std::max<long long>(2, v.Shown()) - 1);
      if (bench.phase == Phase::Done) {
        bench.snapshotBytes = v.SnapshotBytes();
        bench.snapshots = v.Snapshots();
        bench.passes = static_cast<size_t>(v.Last());
        Quit();
      }
      break;
    }
    case Phase::Done: break;
  }
  bench.lastPresent = Clock::now();
}

const bool installed = sdl::InstallObserver(sdl::Observer{BeforePresent, AfterPresent});

void Summary(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu)\n", what, v[v.size() / 2],
              v[v.size() * 99 / 100], v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: seek_bench FILE [SEEKS]\n");
    return 2;
  }
  if (argc > 2 && std::string(argv[2]) == "cold") bench.phase = Phase::Cold;
  else if (argc > 2 && std::string(argv[2]) == "fast") bench.phase = Phase::Fast;
  else if (argc > 2) bench.seeks = std::max(1, std::atoi(argv[2]));
  if (!ReplayFrom(argv[1])) return 1;
  if (RunGame() != 0 || bench.phase != Phase::Done) {
    std::fprintf(stderr, "seek_bench: the replay ended before the benchmark did\n");
    return 1;
  }
  if (bench.coldMs >= 0) {
    std::printf("%-44s %7.0f ms\n", "seek to the end, first thing: a frame on the way", bench.coldFirstMs);
    std::printf("%-44s %7.0f ms\n", "seek to the end, first thing: asked to drawn", bench.coldMs);
    return bench.wrongTarget == 0 ? 0 : 1;
  }
  if (!bench.fastIntervals.empty()) {
    Summary("frame interval at 16x, snapshots being taken", bench.fastIntervals);
    std::printf("%-44s %7zu in %.0f ms, %zu snapshots taken\n", "passes reached at 16x", bench.passes, bench.scanMs,
                bench.snapshots);
    return 0;
  }
  const double minutes = static_cast<double>(bench.passes) / 3600.0;
  std::printf("%s: %zu frames (%.1f min)\n", argv[1], bench.passes, minutes);
  std::printf("%-44s %7.0f ms   (%lld frames shown meanwhile)\n", "every snapshot taken, watching at 1x",
              bench.scanMs, bench.shownWhenScanned);
  Summary("frame interval while taking them", bench.scanIntervals);
  Summary("seek anywhere: asked to drawn", bench.seekWork);
  Summary("seek anywhere: asked to shown", bench.seekWhole);
  Summary("one frame back: asked to drawn", bench.backWork);
  Summary("one frame back: asked to shown", bench.backWhole);
  std::printf("%-44s %7.2f MB   (%zu snapshots, %.0f bytes each; %.2f MB for 30 min)\n", "snapshots",
              bench.snapshotBytes / 1048576.0, bench.snapshots,
              static_cast<double>(bench.snapshotBytes) / static_cast<double>(bench.snapshots),
              bench.snapshotBytes / 1048576.0 * 30.0 / minutes);
  if (bench.wrongTarget != 0) std::printf("seeks that showed another frame: %lld\n", bench.wrongTarget);
  return bench.wrongTarget == 0 ? 0 : 1;
}
