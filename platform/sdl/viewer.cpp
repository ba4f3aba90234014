// The replay viewer on the real platform: the player's controls over the
// journal's seeking, the speeds, the hold at the end, and the bar.
#include "viewer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "events.h"
#include "files.h"
#include "frame.h"
#include "input.h"
#include "overlays/shapes.h"
#include "platform/journal/journal.h"
#include "platform/os/os.h"
#include "platform/picture.h"
#include "pointer.h"
#include "replay.h"
#include "scaling.h"
#include "sound.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kPassesPerSecond = 60;  // the recording's frames, one a refresh
constexpr int kSeekShort = 5 * kPassesPerSecond, kSeekLong = 30 * kPassesPerSecond;
// Speeds as a power of two: -2 is a quarter, 4 sixteen times.
constexpr int kSlowest = -2, kFastest = 4;
constexpr int kLoudestSpeed = 1;  // above 2x the sound would be noise
// Passes played ahead, unseen, before each shown one, until the whole
// recording's snapshots are taken: at most this many, and for at most
// half a frame's time between two shown frames, so that the frames still
// come at their pace (at the high speeds too).
constexpr int kScanPasses = 2000;
constexpr auto kScanTime = std::chrono::milliseconds(8);
// A seek that takes longer than this (far ahead of every snapshot taken)
// shows where it has got to on the way, as often.
constexpr auto kSeekShownEvery = std::chrono::milliseconds(50);
constexpr int kFontSize = 14;
constexpr int kTrackHeight = 4;

struct State {
  bool paused = false;
  bool step = false;          // paused: one frame forward asked
  bool stop = false;          // Backspace: the replay ends
  bool endReleased = false;   // the hold at the end was let go
  int speed = 0;              // a power of two
  bool seekPending = false;   // at this frame's start: the frame may be a seek's target
  bool presented = false;     // the last pass played was shown
  SteadyClock::time_point shownAt{};
  bool muted = false;
  bool toldEnd = false;
  bool scanning = false;
  SteadyClock::time_point scanStart{};
  SteadyClock::duration scanUsed{};  // look-ahead since the last shown frame
  bool seeking = false;
  SteadyClock::time_point seekSince{};
  bool seekStep = false;      // this pass of a long seek is shown on its way
  bool toldStop = false;      // where the recording stops matching was said
  long long shownMs = 0;      // the time in play of the pass on show
  bool takeOver = false;      // t: play on from the pass on show
};
State viewer;

journal::Viewer& Seeker() { return Journal().View(); }

// The pass on show (the last one played).
long long Shown() { return Seeker().Shown(); }

// The hold before the recording's last pass, which ends the game (or before
// the pass it stops matching in): the end as the player sees it, every
// control still there.
long long EndPass() { return Seeker().EndPass(); }
bool AtEnd() { return !Seeker().Seeking() && Shown() >= EndPass(); }

// Never past the end's hold: the last frame ends the game.
void Seek(long long pass) {
  viewer.endReleased = false;
  Seeker().SeekTo(std::min(pass, EndPass()));
}

SDL_Rect Bar() { return SDL_Rect{kViewerBarLeft, kViewerBarTop, kViewerBarWidth, kViewerBarHeight}; }
SDL_Rect Track() {
  return SDL_Rect{kViewerBarLeft + kViewerTrackInset, kViewerTrackTop, kViewerBarWidth - 2 * kViewerTrackInset,
                  kTrackHeight};
}

// A click or tap on the bar seeks to where it fell along the track.
bool BarClick(int wx, int wy) {
  const SDL_Point at = ToPicture(wx, wy);
  const SDL_Rect bar = Bar(), track = Track();
  if (at.y < bar.y || at.y >= bar.y + bar.h || at.x < bar.x || at.x >= bar.x + bar.w) return false;
  if (at.y >= track.y - 12 && Seeker().Last() > 0) {
    const double along = std::clamp((at.x - track.x) / static_cast<double>(track.w), 0.0, 1.0);
    Seek(1 + static_cast<long long>(along * static_cast<double>(Seeker().Last() - 1) + 0.5));
  } else {
    viewer.paused = !viewer.paused;  // its words, which say whether it plays
  }
  return true;
}

void Speed(int by) {
  viewer.speed = std::clamp(viewer.speed + by, kSlowest, kFastest);
}

bool KeyDown(const SDL_KeyboardEvent& k) {
  const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  const SDL_Scancode code = k.keysym.scancode;
  // At the end: play on (the last frame ends the game, as recorded).
  if (AtEnd() && !viewer.endReleased &&
      (code == SDL_SCANCODE_SPACE || code == SDL_SCANCODE_PERIOD || code == SDL_SCANCODE_RETURN)) {
    viewer.endReleased = true;
    viewer.paused = false;
    return true;
  }
  switch (code) {
    case SDL_SCANCODE_BACKSPACE: viewer.stop = true; return true;
    case SDL_SCANCODE_SPACE:
      if (k.repeat == 0) viewer.paused = !viewer.paused;
      return true;
    case SDL_SCANCODE_PERIOD:
      viewer.paused = true;
      viewer.step = true;
      return true;
    case SDL_SCANCODE_COMMA:
      viewer.paused = true;
      Seek(Shown() - 1);
      return true;
    case SDL_SCANCODE_LEFTBRACKET: Speed(-1); return true;
    case SDL_SCANCODE_RIGHTBRACKET: Speed(1); return true;
    case SDL_SCANCODE_LEFT: Seek(Shown() - (shift ? kSeekLong : kSeekShort)); return true;
    case SDL_SCANCODE_RIGHT: Seek(Shown() + (shift ? kSeekLong : kSeekShort)); return true;
    case SDL_SCANCODE_T:
      if (k.repeat == 0 && !PlaysThrough()) viewer.takeOver = true;
      return true;
    case SDL_SCANCODE_HOME: Seek(1); return true;
    case SDL_SCANCODE_END: Seek(EndPass()); return true;
    case SDL_SCANCODE_PAGEUP:
      viewer.endReleased = false;
      Seeker().PreviousChain();
      return true;
    case SDL_SCANCODE_PAGEDOWN:
      viewer.endReleased = false;
      Seeker().NextChain();
      return true;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_RETURN: return true;  // the end's key
    default: return false;
  }
}

// The pad: A pauses, the d-pad seeks and changes the speed, the shoulders
// go from chain to chain, B ends (Back shows the viewer's card, as in play).
bool PadButton(Uint8 button) {
  SDL_KeyboardEvent k{};
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: k.keysym.scancode = SDL_SCANCODE_SPACE; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k.keysym.scancode = SDL_SCANCODE_LEFT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k.keysym.scancode = SDL_SCANCODE_RIGHT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: k.keysym.scancode = SDL_SCANCODE_RIGHTBRACKET; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k.keysym.scancode = SDL_SCANCODE_LEFTBRACKET; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: k.keysym.scancode = SDL_SCANCODE_PAGEUP; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: k.keysym.scancode = SDL_SCANCODE_PAGEDOWN; break;
    case SDL_CONTROLLER_BUTTON_B: k.keysym.scancode = SDL_SCANCODE_BACKSPACE; break;
    default: return false;
  }
  return KeyDown(k);
}

std::string Length(long long ms) {
  const long long s = std::max<long long>(0, ms) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

std::string Clock(long long passes) { return Length(std::max<long long>(0, passes) * 1000 / kPassesPerSecond); }

std::string SpeedText() {
  if (viewer.speed >= 0) return std::to_string(1 << viewer.speed) + "x";
  return "1/" + std::to_string(1 << -viewer.speed) + "x";
}

void DrawBar() {
  const SDL_Rect bar = Bar(), track = Track();
  Fill(bar, 0, 0, 0, 170);
  const char* state = AtEnd() ? (Seeker().StopsAt() > 0 ? "MISMATCH" : "END") : viewer.paused ? "PAUSED" : "PLAY";
  const std::string text = std::string("REPLAY ") + state + " " + SpeedText() + "  " + Length(viewer.shownMs) + " / " +
                           Length(Journal().ReplayRecordedMs());
  AddText(bar.x + kViewerTrackInset, bar.y + 8, text.c_str(), SDL_Color{255, 255, 255, 255}, true);
  Fill(track, 90, 90, 90);
  const long long last = std::max<long long>(1, Seeker().Last());
  auto x = [&](long long pass) { return track.x + static_cast<int>(track.w * std::min(pass, last) / last); };
  Fill(SDL_Rect{track.x, track.y, x(Shown()) - track.x, track.h}, 240, 140, 40);
  for (long long chain : Seeker().Chains()) Fill(SDL_Rect{x(chain) - 1, track.y - 5, 2, track.h + 10}, 255, 230, 90);
  // What lies beyond the mismatch cannot be watched.
  if (Seeker().StopsAt() > 0)
    Fill(SDL_Rect{x(Seeker().StopsAt()), track.y, track.x + track.w - x(Seeker().StopsAt()), track.h}, 200, 40, 40);
  Fill(SDL_Rect{x(Shown()) - 2, track.y - 7, 4, track.h + 14}, 255, 255, 255);
}

bool ViewerOn() { return Journal().Replaying(); }

bool Held() {
  if (!ViewerOn() || viewer.stop || Seeker().Seeking()) return false;
  if (AtEnd() && !viewer.endReleased && !PlaysThrough()) return true;
  return viewer.paused && !viewer.step;
}

bool SkipsFrame() {
  if (!ViewerOn()) return false;
  if (Checking()) return true;  // nothing of a check is shown
  if (viewer.seekStep) return false;
  if (Seeker().Skipping()) return true;
  if (viewer.seekPending || viewer.paused || AtEnd()) return false;  // a seek's target, a step, the end: shown
  // The high speeds play every pass and show one in 2^speed.
  return viewer.speed > 0 && Shown() % (1LL << viewer.speed) != 0;
}

void Presented(bool shown) {
  viewer.presented = shown;
  if (!shown) return;
  viewer.shownAt = SteadyClock::now();
  viewer.scanUsed = {};
}

// Over a presented frame: the bar, which says it is a replay.
void DrawViewer() {
  if (!ViewerOn()) return;
  const int savedSize = FontSize();
  const bool savedBold = Bold();
  SetFontSizeRaw(kFontSize);
  SetBold(true);
  DrawBar();
  SetFontSizeRaw(savedSize);
  SetBold(savedBold);
}

class Replay final : public Pacing {
 public:
  // The sound follows the viewer (silent while seeking, paused or above
  // 2x); the end and where the recording stops matching are told.
  void NewFrame() override {
    if (!ViewerOn()) return;
    Seeker().SetScanBudget(PlaysThrough() ? 0 : kScanPasses);
    const bool mute = viewer.paused || Seeker().Seeking() || viewer.speed > kLoudestSpeed || AtEnd();
    if (mute != viewer.muted) SetViewerMute(mute);
    viewer.muted = mute;
    const bool held = Held() && AtEnd();
    if (held != viewer.toldEnd) os::TellReplayAtEnd(held);
    viewer.toldEnd = held;
    if (Seeker().StopsAt() > 0 && !viewer.toldStop) {
      viewer.toldStop = true;
      Say("this recording stops matching the game at " + Clock(Seeker().StopsAt()) + " (" + Seeker().StopReason() +
          "): what comes before can be watched");
    }
  }

  // The game never sees the player's input: a replay's is the recording's.
  bool Event(const SDL_Event& e) override {
    switch (e.type) {
      case SDL_KEYDOWN: return KeyDown(e.key);
      case SDL_KEYUP:
      case SDL_TEXTINPUT: return true;  // the recording types for the game
      case SDL_MOUSEMOTION: return true;
      case SDL_MOUSEBUTTONDOWN: return e.button.button == SDL_BUTTON_LEFT && BarClick(e.button.x, e.button.y);
      case SDL_CONTROLLERBUTTONDOWN: return PadButton(e.cbutton.button);
      default: return false;
    }
  }

  // Frames a seek plays unseen come by the thousand: the window's events are
  // looked at every millisecond or so, not before each.
  bool LooksAtEvents(Time now) override {
    if ((Seeker().Seeking() || Seeker().Scanning()) && now < polled_ + std::chrono::milliseconds(1)) return false;
    polled_ = now;
    return true;
  }

  // At once but at the slow speeds, which show each pass for several
  // refreshes: the frame after one shown waits out all but the last, which
  // its showing waits for. No input of the player's starts one early.
  FramePacer::Window NextStart(Time now) override {
    if (!viewer.presented || viewer.speed >= 0 || viewer.paused) return {now, now};
    return {now, std::max(now, viewer.shownAt + Pacer().Period() * ((1 << -viewer.speed) - 1))};
  }
  bool InputStarts() const override { return false; }
  bool Holds() override { return Held() && !viewer.takeOver; }
  bool HandsOver() override { return std::exchange(viewer.takeOver, false); }
  bool Stops() override { return viewer.stop || QuitRequested(); }
  bool RecordsClosing() const override { return false; }

  // A step asked is taken.
  void Started(Time, bool) override {
    viewer.step = false;
    viewer.seekPending = Seeker().Seeking();
  }

  // The game gets the recording's input. A pass played ahead, unseen, is
  // not heard either (the sound on show goes on as it was).
  void InputTaken(const journal::Frame& input) override {
    InputReplace(input.keys, input.chars);
    PointerReplace(input.pointer);
    const bool scanning = Seeker().Scanning();
    IgnoreSound(scanning);
    const auto now = SteadyClock::now();
    if (scanning && !viewer.scanning) viewer.scanStart = now;
    if (!scanning && viewer.scanning) viewer.scanUsed += now - viewer.scanStart;
    // One look-ahead's time for all the passes between two shown: at 16x,
    // fifteen unseen passes would each begin one of their own.
    if (scanning && viewer.scanUsed + (now - viewer.scanStart) > kScanTime) Seeker().EndScan();
    viewer.scanning = scanning;
    const bool seeking = Seeker().Seeking();
    if (seeking && !viewer.seeking) viewer.seekSince = now;
    viewer.seeking = seeking;
    viewer.seekStep = seeking && !scanning && Seeker().Skipping() &&
                      now - std::max(viewer.seekSince, viewer.shownAt) >= kSeekShownEvery;
  }

  bool Shows() override { return !SkipsFrame(); }
  bool Overlaid() override { return ViewerOn(); }
  void DrawOverlay() override {
    // Drawn for the pass just played: the reader is at its frame.
    viewer.shownMs = Journal().ReplayPlayedMs();
    DrawViewer();
  }

  // A refresh after the one before: the frame's start is not paced, the
  // frames played unseen before it take the time in between.
  Time ShowAt(Time) override { return viewer.shownAt + Pacer().Period(); }
  void Shown(Time, Time) override { Presented(true); }
  void PassedOver() override { Presented(false); }

  bool DrawHeld() override {
    if (video().renderer == nullptr || !ViewerOn()) return false;
    RenderShownFrame();
    DrawViewer();
    return true;
  }

  void Reset() override {
    viewer = State{};
    polled_ = Time{};
    IgnoreSound(false);
    SetViewerMute(false);
  }

 private:
  Time polled_{};
};

}  // namespace

Pacing& ReplayPacing() {
  static Replay replay;
  return replay;
}

}  // namespace sdl
