#include "events.h"

#include <chrono>
#include <cstring>

#include "frame.h"
#include "gamepad.h"
#include "input.h"
#include "overlays/help.h"
#include "overlays/notice.h"
#include "overlays/pause.h"
#include "overlays/volume.h"
#include "observer.h"
#include "pacing.h"
#include "pointer.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "replay.h"
#include "scaling.h"
#include "sound.h"
#include "table.h"
#include "video.h"

namespace sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

// For the window, set afresh by ResetEvents: whether the loop is held, and
// how the frame in hand started.
struct LoopState {
  bool inactive = false;       // focus lost or minimised: the loop holds
  bool paused = false;         // the player's pause: the loop holds, sound too
  bool help = false;           // the how-to-play card is up: the loop holds as paused
  bool swallowText = false;    // the key that put the card away may still type
  int pumps = 0;               // PumpEvents calls
  bool startedByKey = false;   // this frame started early, for a key
  bool replayStopped = false;  // the replay was ended before its end (Backspace, a close)
};
LoopState loop;
bool offerHelp = false;  // for the process: OfferHowToPlay was called

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: video().closed = true; break;
    case SDL_WINDOWEVENT_EXPOSED: FrameRepaint(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: ScreenSetUp(); break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefitWindow(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:  // a browser's tab put behind another
      loop.inactive = true;
      InputReleaseAll();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: loop.inactive = false; break;
    default: break;
  }
}

// P and Escape pause and resume. Keys pressed meanwhile are not seen, except
// Backspace, which resumes so that the game can end as it always does.
// What the pause and the card both do to the game held or let go.
void Hold(bool on) {
  PauseAudio(on);
  InputReleaseAll();
  ClearTypedChars();
}

void SetPaused(bool on) {
  loop.paused = on;
  os::TellPaused(on);
  Hold(on);
  if (on) ShowPaused();
}

// The card holds the game as the pause does; the key, button, click or tap
// that puts it away is not the game's (but Backspace, which still quits).
void SetHelp(bool on) {
  loop.help = on;
  if (CurrentObserver().help != nullptr) CurrentObserver().help(on);
  Hold(on);
  if (on) ChooseSpeedFrom(Journal().StartingSpeed());
  if (on) ShowHelp();
}

// Put away with another speed chosen: a game at that level begins.
void BeginChosenSpeed() {
  const int level = ChosenSpeed();
  if (level == Journal().StartingSpeed() || Journal().Replaying()) return;
  if (!PlayAtSpeedNow(level)) ShowNotice("This run is recorded whole into its file: begin faster with --speed N");
}

void HelpEvent(const SDL_Event& e) {
  if (PadPlugged(e)) return;
  if (ChoosesSpeed(e)) {
    ShowHelp();
    return;
  }
  if (DismissesHelp(e)) {
    SetHelp(false);
    BeginChosenSpeed();
    loop.swallowText = e.type == SDL_KEYDOWN;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) InputEvent(e);
  }
}

// The pacing's held frame shown again (a replay's, with its bar).
void RepaintHeld() {
  if (!Pace().DrawHeld()) return;
  ShowPicture();
  FrameRepaint();
}

// Shows what holds the loop afresh: after a change of screen, a repaint.
void ShowHold() {
  if (loop.help) ShowHelp();
  else if (loop.paused) ShowPaused();
  else RepaintHeld();
}

// The mouse's pause, which covers nothing of the play: the middle button,
// and while paused a click or tap anywhere on the game resumes it.
bool IsMousePause(const SDL_Event& e) {
  return e.type == SDL_MOUSEBUTTONDOWN &&
         (e.button.button == SDL_BUTTON_MIDDLE || (loop.paused && e.button.button == SDL_BUTTON_LEFT));
}

// The day's key: today's game, begun as the program begins.
bool IsDayKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_d && !Journal().Replaying();
}

void StartTheDay() {
  SetPaused(false);
  if (!PlayTheDayNow()) ShowNotice("This run is recorded whole into its file: start the day's game with --daily");
}

bool IsPauseKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
         (e.key.keysym.scancode == SDL_SCANCODE_P || e.key.keysym.scancode == SDL_SCANCODE_ESCAPE);
}

// The frame loop's handlers, in the order HandleEvent asks them (events.h).
bool ShownAfresh(const SDL_Event& e) {
  if (!WindowEvent(e)) return false;
  if (e.type == SDL_DISPLAYEVENT ||
      (e.type == SDL_WINDOWEVENT &&
       (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)))
    ShowHold();
  return true;
}
bool Fullscreen(const SDL_Event& e) {
  if (loop.inactive || !FullscreenKey(e)) return false;
  ShowHold();  // in its new place
  return true;
}
// The pacing's own: a replay's viewer, whose recording plays the game.
bool Paced(const SDL_Event& e) { return !loop.inactive && Pace().Event(e); }
bool Help(const SDL_Event& e) {
  if (!loop.help) return false;
  HelpEvent(e);
  return true;
}
// The character of the key that put the card away.
bool SwallowedText(const SDL_Event& e) { return e.type == SDL_TEXTINPUT && loop.swallowText; }
bool AskedForHelp(const SDL_Event& e) {
  if (loop.inactive || loop.paused || !AsksForHelp(e)) return false;
  SetHelp(true);
  return true;
}
// Pads pick up and drop as they come and go, even while inactive.
bool Pad(const SDL_Event& e) {
  PadAction action;
  if (!GamepadEvent(e, action)) return false;
  if (action == PadAction::TogglePause && !loop.inactive) SetPaused(!loop.paused);
  if (action == PadAction::Help && !loop.inactive && !loop.paused) SetHelp(true);
  if (action == PadAction::VolumeDown || action == PadAction::VolumeUp) StepVolume(action == PadAction::VolumeUp ? 1 : -1);
  return true;
}
// The platform's own: the game does not see it.
bool Volume(const SDL_Event& e) { return !loop.inactive && VolumeKey(e); }
bool Pause(const SDL_Event& e) {
  if (loop.inactive || !(IsPauseKey(e) || IsMousePause(e))) return false;
  SetPaused(!loop.paused);
  return true;
}
bool Day(const SDL_Event& e) {
  if (loop.inactive || !IsDayKey(e)) return false;
  StartTheDay();
  return true;
}
// The pause key's character, and the day key's: not the game's.
bool OwnKeysText(const SDL_Event& e) {
  return e.type == SDL_TEXTINPUT && (std::strcmp(e.text.text, "p") == 0 || std::strcmp(e.text.text, "P") == 0 ||
                                     (!Journal().Replaying() && std::strcmp(e.text.text, "d") == 0));
}
// Keys pressed while paused are not seen, but Backspace, which resumes so
// that the game can end as it always does.
bool WhilePaused(const SDL_Event& e) {
  if (!loop.paused) return false;
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
    SetPaused(false);
    InputEvent(e);
  }
  return true;
}
bool Play(const SDL_Event& e) {
  if (loop.inactive || PointerEvent(e)) return false;
  CheckTypedCase(e);
  InputEvent(e);
  return true;
}
void HandleEvent(const SDL_Event& e) {
  NoteDevice(e);
  if (e.type == SDL_KEYDOWN) loop.swallowText = false;
  Dispatch<ShownAfresh, Fullscreen, Help, Paced, SwallowedText, AskedForHelp, Pad, Volume, Pause, Day, OwnKeysText,
           WhilePaused, Play>(e);
}

bool IsInput(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT || IsPointerInput(e); }

// Before the frame samples its input: waits for the frame's start as the
// pacing says, within it for the player's first input where that starts a
// frame, or until the frame must start. Events that come meanwhile are this
// frame's.
void AwaitFrameStart() {
  Pacing& pace = Pace();
  if (!pace.LooksAtEvents(SteadyClock::now())) return;
  const FramePacer::Window w = pace.NextStart(SteadyClock::now());
  if (SteadyClock::now() < w.earliest) os::SleepUntil(w.earliest);
  const bool inputStarts = pace.InputStarts();
  SDL_Event e;
  bool input = false;
  for (;;) {
    while (SDL_PollEvent(&e)) {
      input = input || (inputStarts && IsInput(e));
      HandleEvent(e);
    }
    const auto now = SteadyClock::now();
    if (input || now >= w.latest || QuitRequested() || pace.Stops() || loop.inactive || loop.paused || loop.help ||
        pace.Holds()) {
      loop.startedByKey = input;
      return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(w.latest - now).count();
    if (wait == 0) {
      os::SleepUntil(w.latest);  // less than a millisecond: no event wait that short
      continue;
    }
    if (SDL_WaitEventTimeout(&e, static_cast<int>(wait)) != 0) {
      input = inputStarts && IsInput(e);
      HandleEvent(e);
    }
  }
}

}  // namespace

bool WindowEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) video().closed = true;
  else if (e.type == SDL_DISPLAYEVENT) RefitWindow();
  else if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
  else return false;
  return true;
}

bool PadPlugged(const SDL_Event& e) {
  if (e.type != SDL_CONTROLLERDEVICEADDED && e.type != SDL_CONTROLLERDEVICEREMOVED) return false;
  PadAction ignored;
  GamepadEvent(e, ignored);
  return true;
}

bool QuitRequested() {
  if (os::QuitRequest() != 0) video().closed = true;
  return video().closed;
}

void ResetEvents() {
  loop = LoopState{};
  ResetPacing();
}

bool ReplayStoppedEarly() { return loop.replayStopped; }

}  // namespace sdl

using namespace sdl;

void OfferHowToPlay() { offerHelp = true; }

bool PumpEvents() {
  Video& v = video();
  if (v.window == nullptr) return false;
  Journal().NextFrame();
  RecordingWritten();
  TableNews();
  InputNewFrame();
  PointerNewFrame();
  SettleAudio(false);
  Pacing& pace = Pace();
  pace.NewFrame();
  // The first start with a kind of device shows how to play, before the
  // stack can have moved: over the second frame, the first with the board
  // (the first is drawn before the game deals it).
  if (++loop.pumps == 3 && offerHelp && !Journal().Replaying() && HelpDueAtStart()) SetHelp(true);
  AwaitFrameStart();
  // Held while inactive, paused or showing the card: the game stands still,
  // the clock does not. The timeout lets a quit signal through.
  SDL_Event e;
  if (ScreenChanged()) ShowHold();
  else if (pace.Holds() && !loop.inactive && !loop.paused && !loop.help) RepaintHeld();  // its bar says why, at once
  while ((loop.inactive || loop.paused || loop.help || pace.Holds()) && !QuitRequested() && !pace.Stops()) {
    const bool event = SDL_WaitEventTimeout(&e, 100) != 0;
    if (event) HandleEvent(e);
    if (ScreenChanged()) ShowHold();
    else if (event && !loop.paused && !loop.inactive && !loop.help) RepaintHeld();  // a seek or a step while held
    pace.NewFrame();  // and its sound
  }
  if (HandOver()) {
    ShowNotice("Playing on from here: this game is kept as one of its own");
    if (CurrentObserver().tookOver != nullptr) CurrentObserver().tookOver();
  }
  Pacing& now = Pace();  // live play's, once a replay was taken over
  now.Started(SteadyClock::now(), loop.startedByKey);
  if (now.Stops()) {
    loop.replayStopped = true;
    return false;
  }
  const bool goOn = !(now.RecordsClosing() && QuitRequested());
  journal::Frame input;
  InputCapture(input.keys, input.chars);
  PointerCapture(input.pointer);
  input.closed = !goOn;
  if (!Journal().Input(input)) return false;
  now.InputTaken(input);
  return goOn;
}

