// An overlay shown for a moment over the window: until when it stays up, and
// one more redraw once it has gone, so that it leaves nothing behind.
#pragma once

#include <chrono>

namespace sdl {

class Brief {
 public:
  void Show(std::chrono::milliseconds forHow) { until_ = Clock::now() + forHow; }
  void Hide() {
    until_ = Clock::time_point{};
    shown_ = false;
  }
  bool Up() const { return Clock::now() < until_; }
  // Asked once a frame: whether the frame is to be drawn again (the overlay
  // is up, or went since the last frame).
  bool Redraw() {
    const bool now = Up();
    const bool redraw = now || shown_;
    shown_ = now;
    return redraw;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point until_{};
  bool shown_ = false;  // drawn in the last frame
};

}  // namespace sdl
