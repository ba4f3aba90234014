// When each frame samples its input and when it is shown. One frame per
// refresh interval; the waiting is done before the frame samples its input,
// so that what the player pressed reaches the screen within a few
// milliseconds: a frame starts at once when a key comes during its interval
// and is shown as soon as it is drawn, and the frames after it keep its
// phase. Otherwise it starts just early enough
// to be drawn in time, and is shown when its interval ends, so that frames
// stay evenly spaced. Pure arithmetic on times, so
// that it can be tested.
#pragma once

#include <SDL.h>

#include "platform/journal/journal.h"

#include <array>
#include <chrono>

namespace sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;
  using Duration = Clock::duration;

  struct Window {
    Time earliest;  // the frame's interval begins: it may start from here
    Time latest;    // it must start by here to be shown within its interval
  };

  void SetPeriod(Duration period);
  Duration Period() const { return period_; }
  // Where the next frame may start. After a stall longer than an interval a
  // fresh schedule begins at `now`, rather than rushing frames to catch up.
  Window NextFrame(Time now);
  // The frame sampled its input (started), early for a key or not.
  void FrameStarted(Time t, bool byKey);
  // The frame is drawn and ready to show.
  void FrameReady(Time t);
  // When to show it: at once for a key's frame, else when its interval ends.
  Time ShowAt() const;
  // Showing it took from `from` to `to`.
  void FrameShown(Time from, Time to);

  // For redraws outside the frame loop (the question's): when the next may
  // be shown, one per interval. After a long stall (loading, a held window)
  // at once, on a fresh schedule, instead of rushing redraws to catch up.
  Time NextRedraw(Time now);

  // What a frame's work is expected to take, and its showing: the longest
  // of the last two seconds.
  Duration ExpectedWork() const { return Longest(work_); }
  Duration ExpectedShow() const { return Longest(show_); }

 private:
  using Costs = std::array<Duration, 120>;
  static Duration Longest(const Costs& costs);

  Duration period_ = std::chrono::microseconds(16667);
  Time slot_{};  // start of the interval the frame is shown in
  Time notBefore_{};  // after a key's frame: the end of the interval it was in
  bool scheduled_ = false;
  bool fresh_ = false;  // the frame opened a fresh schedule: shown at once
  Time started_{};
  bool byKey_ = false;
  Costs work_{}, show_{};
  size_t next_ = 0;
  Time redraw_{};  // when the last redraw outside the loop was due
};

// The window's pacer, for the life of the platform.
FramePacer& Pacer();

// How the window's frames come, asked by the loop and the present path,
// which never ask which it is. Live play: one a refresh, started early by
// the player's input (the FramePacer). A replay: at the viewer's pace, which
// holds the loop, plays frames unseen and can end the run (viewer.cpp).
class Pacing {
 public:
  using Time = FramePacer::Time;
  virtual ~Pacing() = default;
  // At each PumpEvents, and at each wake while the loop is held.
  virtual void NewFrame() {}
  // Its own events (the viewer's controls): true when it took the event.
  virtual bool Event(const SDL_Event&) { return false; }
  // Whether the window's events are looked at before this frame: frames
  // played unseen come by the thousand.
  virtual bool LooksAtEvents(Time) { return true; }
  // Where the coming frame may start, and whether the player's input starts
  // it early within that window.
  virtual FramePacer::Window NextStart(Time now) = 0;
  virtual bool InputStarts() const = 0;
  // The loop is held (a replay paused, at its end, between slow frames).
  virtual bool Holds() { return false; }
  // The player asked to take the game over at the frame on show (asked once).
  virtual bool HandsOver() { return false; }
  // The run is to end here, before the frame's input (the viewer's
  // Backspace, or the window closed during a replay).
  virtual bool Stops() { return false; }
  // Whether the frame the window closed in is recorded as the game's last
  // (live play); a replay's run ends at the next frame's start instead.
  virtual bool RecordsClosing() const { return true; }
  // The frame started, early for input or not.
  virtual void Started(Time t, bool byInput) = 0;
  // The frame's input was taken through the journal: what the game gets
  // (a replay's: the recording's).
  virtual void InputTaken(const journal::Frame&) {}
  // The frame being played is shown: else nothing of it is drawn or seen.
  virtual bool Shows() { return true; }
  // Something of its own over every shown frame (the replay's bar).
  virtual bool Overlaid() { return false; }
  virtual void DrawOverlay() {}
  // The frame is drawn: when to show it. Then it was shown, from and to.
  // (The waiting and the showing are the caller's: in the page they yield
  // to the browser, which a call through a table of functions must not.)
  virtual Time ShowAt(Time ready) = 0;
  virtual void Shown(Time from, Time to) = 0;
  // A frame not shown was passed over.
  virtual void PassedOver() {}
  // Draws the held frame again, overlaid, to be shown (the screen changed,
  // a seek while paused): false when there is nothing of its own to show.
  virtual bool DrawHeld() { return false; }
  virtual void Reset() {}
};

// Live play's pacing (pacing.cpp); the replay's is the viewer's.
Pacing& LivePlay();
// The pacing in use: the replay's while a recording plays (pace.cpp).
Pacing& Pace();
// Between the pump's wait and its input: a replay the player asked to take
// over goes on as live play from the frame on show (replay.h TakeOverReplay).
// true when it did.
bool HandOver();
void ResetPacing();
// Sleeps until the next redraw outside the frame loop may be shown:
// presentation does not block at the refresh rate on the drivers we meet.
void PaceRedraw();

}  // namespace sdl
