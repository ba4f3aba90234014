// The frame pacer on made-up times (pacing.cpp).
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sdl/pacing.h"

namespace {

// The pacing itself, on made-up times: a frame waits for its interval and
// starts late enough to be drawn in time, or at once when a key comes; a
// key's frame is shown as soon as it is drawn, the others at a steady point;
// after a stall a fresh schedule begins.
TEST(Pacing, OneFrameAnIntervalKeysShownAtOnce) {
  using namespace std::chrono;
  sdl::FramePacer pacer;
  const auto period = microseconds(16667);
  pacer.SetPeriod(period);
  const sdl::FramePacer::Time t0{seconds(100)};
  // The first frame starts at once: 3 ms of work, 1 ms to show.
  auto w = pacer.NextFrame(t0);
  EXPECT_EQ(w.earliest, t0);
  pacer.FrameStarted(t0, false);
  pacer.FrameReady(t0 + milliseconds(3));
  EXPECT_EQ(pacer.ShowAt(), t0) << "a fresh schedule shows at once";
  pacer.FrameShown(t0 + milliseconds(3), t0 + milliseconds(4));
  // The next may not start before the next interval, and starts early enough
  // for its work and its showing.
  w = pacer.NextFrame(t0 + milliseconds(4));
  EXPECT_EQ(w.earliest, t0 + period);
  EXPECT_LE(w.latest, t0 + 2 * period - milliseconds(3));
  EXPECT_GT(w.latest, w.earliest);
  // Started without a key: shown when its interval ends.
  pacer.FrameStarted(w.latest, false);
  pacer.FrameReady(w.latest + milliseconds(1));
  EXPECT_EQ(pacer.ShowAt(), t0 + 2 * period);
  pacer.FrameShown(pacer.ShowAt(), pacer.ShowAt() + milliseconds(1));
  // A key early in the next interval: started and shown at once; the frame
  // after still waits for the interval after.
  const auto key = t0 + 2 * period + milliseconds(2);
  EXPECT_EQ(pacer.NextFrame(key).earliest, t0 + 2 * period);
  pacer.FrameStarted(key, true);
  pacer.FrameReady(key + milliseconds(1));
  EXPECT_EQ(pacer.ShowAt(), key);
  pacer.FrameShown(key + milliseconds(1), key + milliseconds(2));
  EXPECT_EQ(pacer.NextFrame(key + milliseconds(2)).earliest, t0 + 3 * period) << "never two frames in one interval";
  // A stall of seconds: a fresh schedule from now, no burst to catch up.
  const auto late = t0 + seconds(5);
  w = pacer.NextFrame(late);
  EXPECT_EQ(w.earliest, late);
  EXPECT_EQ(w.latest, late);
}

// Typing keeps the frames even: a key's frame is shown early in its
// interval, and the frames after it follow it an interval apart, not nearly
// two intervals after it. Keys every 50 ms (three intervals) at a phase that
// drifts, 1 ms of work a frame.
TEST(Pacing, TypingKeepsTheFramesAnIntervalApart) {
  using namespace std::chrono;
  sdl::FramePacer pacer;
  const auto period = microseconds(16667);
  pacer.SetPeriod(period);
  const sdl::FramePacer::Time t0{seconds(100)};
  sdl::FramePacer::Time now = t0;
  auto key = now + milliseconds(7);
  sdl::FramePacer::Time lastShown{};
  sdl::FramePacer::Duration longest{};
  int keys = 0;
  for (int frame = 0; frame < 600; ++frame) {
    const auto w = pacer.NextFrame(now);
    now = std::max(now, w.earliest);
    const bool byKey = key <= w.latest;
    if (byKey) {
      now = std::max(now, key);
      key += milliseconds(50) + microseconds(310);
      ++keys;
    } else {
      now = w.latest;
    }
    pacer.FrameStarted(now, byKey);
    now += milliseconds(1);
    pacer.FrameReady(now);
    now = std::max(now, pacer.ShowAt());
    pacer.FrameShown(now, now + microseconds(200));
    now += microseconds(200);
    if (frame > 0) longest = std::max(longest, now - lastShown);
    lastShown = now;
  }
  EXPECT_GT(keys, 150);
  // A key's frame is one more than the interval's (the step and rise timers
  // read the clock, not the frames), and never more than one.
  EXPECT_LE(duration<double>(now - t0) / period, 600.0);
  EXPECT_GE(duration<double>(now - t0) / period, 600.0 - keys);
  EXPECT_LE(longest, period + milliseconds(1)) << duration_cast<microseconds>(longest).count() << " us between two frames";
}

// Redraws outside the frame loop (the question's): one per interval, and
// after a stall at once on a fresh schedule, never a burst to catch up.
TEST(Pacing, RedrawsOnePerIntervalAndAfreshAfterAStall) {
  using namespace std::chrono;
  sdl::FramePacer pacer;
  const auto period = microseconds(16667);
  pacer.SetPeriod(period);
  const sdl::FramePacer::Time t0{seconds(100)};
  EXPECT_EQ(pacer.NextRedraw(t0), t0) << "the first: at once";
  EXPECT_EQ(pacer.NextRedraw(t0 + milliseconds(1)), t0 + period);
  EXPECT_EQ(pacer.NextRedraw(t0 + period + milliseconds(20)), t0 + 2 * period) << "late by less than an interval";
  const auto late = t0 + seconds(3);
  EXPECT_EQ(pacer.NextRedraw(late), late);
  EXPECT_EQ(pacer.NextRedraw(late), late + period);
}

}  // namespace
