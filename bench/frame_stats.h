// Frame timestamps for the frame benchmark, shared by the probed game and the
// bare window: intervals between frames, and the time from launch (passed in
// BENCH_LAUNCH_NS, wall-clock ns) to the first presented frame.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline long long Now(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

class FrameStats {
 public:
  FrameStats() { stamps_.reserve(1 << 16); }

  // After each presented frame.
  void Frame() {
    if (stamps_.empty()) firstFrameWall_ = Now(CLOCK_REALTIME);
    if (stamps_.size() < stamps_.capacity()) stamps_.push_back(Now(CLOCK_MONOTONIC));
  }

  // Writes "name fps p99_ms launch_to_first_frame_ms frames" to BENCH_OUT.
  void Report(const char* name) const {
    const char* out = std::getenv("BENCH_OUT");
    const char* launch = std::getenv("BENCH_LAUNCH_NS");
    if (out == nullptr || stamps_.size() < 10) return;
    // Skip the first second: start-up is measured on its own.
    size_t first = 0;
    while (first < stamps_.size() && stamps_[first] - stamps_[0] < 1000000000LL) ++first;
    std::vector<double> intervals;
    for (size_t i = first + 1; i < stamps_.size(); ++i) intervals.push_back((stamps_[i] - stamps_[i - 1]) / 1e6);
    std::sort(intervals.begin(), intervals.end());
    const double seconds = (stamps_.back() - stamps_[first]) / 1e9;
    const double fps = intervals.size() / seconds;
    const double p99 = intervals.empty() ? 0 : intervals[intervals.size() * 99 / 100];
    const double startup = launch != nullptr ? (firstFrameWall_ - std::atoll(launch)) / 1e6 : -1;
    if (FILE* f = std::fopen(out, "w")) {
      std::fprintf(f, "%s %.2f %.2f %.1f %zu\n", name, fps, p99, startup, stamps_.size());
      std::fclose(f);
    }
  }

 private:
  std::vector<long long> stamps_;
  long long firstFrameWall_ = 0;
};

}  // namespace bench
