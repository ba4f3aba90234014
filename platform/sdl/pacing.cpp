#include "pacing.h"

#include <algorithm>

#include "platform/os/os.h"

namespace sdl {

namespace {
// Room for the operating system waking us late.
constexpr auto kStartMargin = std::chrono::microseconds(2000);
constexpr auto kFirstGuess = std::chrono::milliseconds(2);
}  // namespace

void FramePacer::SetPeriod(Duration period) {
  period_ = period;
  scheduled_ = false;
  redraw_ = Time{};
}

FramePacer::Duration FramePacer::Longest(const Costs& costs) {
  const Duration longest = *std::max_element(costs.begin(), costs.end());
  return longest == Duration::zero() ? kFirstGuess : longest;
}

FramePacer::Window FramePacer::NextFrame(Time now) {
  fresh_ = !scheduled_ || now >= slot_ + period_;
  if (fresh_) {
    slot_ = now;
    scheduled_ = true;
    return {now, now};
  }
  const Time earliest = std::max(slot_, notBefore_);
  const Time latest = std::max(earliest, slot_ + period_ - ExpectedWork() - kStartMargin);
  return {earliest, latest};
}

void FramePacer::FrameStarted(Time t, bool byKey) {
  started_ = t;
  byKey_ = byKey;
}

void FramePacer::FrameReady(Time t) { work_[next_] = t - started_; }

FramePacer::Time FramePacer::ShowAt() const {
  if (byKey_ || fresh_ || !scheduled_) return started_;
  return slot_ + period_;
}

void FramePacer::FrameShown(Time from, Time to) {
  show_[next_] = to - from;
  next_ = (next_ + 1) % work_.size();
  if (!scheduled_) return;
  // The next frame belongs to the next interval. A frame that overran it by
  // more than half an interval puts the schedule after itself instead.
  slot_ += period_;
  if (to > slot_ + period_ / 2) {
    slot_ = to;
  } else if (byKey_ && to < slot_) {
    // A key's frame was shown early in its interval: the frames after it are
    // shown an interval apart from it, not nearly two, though none starts
    // before the interval it was in ends.
    notBefore_ = slot_;
    slot_ = to;
  }
}

FramePacer::Time FramePacer::NextRedraw(Time now) {
  const Time next = redraw_ + period_;
  redraw_ = now - next >= period_ ? now : next;
  return redraw_;
}

FramePacer& Pacer() {
  static FramePacer pacer;
  return pacer;
}

namespace {

// Live play: the window's pacer, a frame started at once by the player's
// input and shown at once; the others shown at a steady point of their
// interval, so that frames stay evenly spaced.
class LivePacing final : public Pacing {
 public:
  FramePacer::Window NextStart(Time now) override { return Pacer().NextFrame(now); }
  bool InputStarts() const override { return true; }
  void Started(Time t, bool byInput) override { Pacer().FrameStarted(t, byInput); }
  Time ShowAt(Time ready) override {
    Pacer().FrameReady(ready);
    return Pacer().ShowAt();
  }
  void Shown(Time from, Time to) override { Pacer().FrameShown(from, to); }
};

}  // namespace

Pacing& LivePlay() {
  static LivePacing live;
  return live;
}

void PaceRedraw() {
  const FramePacer::Time at = Pacer().NextRedraw(FramePacer::Clock::now());
  if (FramePacer::Clock::now() < at) os::SleepUntil(at);
}

}  // namespace sdl
