// Start-up, the window, frame pacing, the clock and shutdown.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/os/os.h"
#include "platform/platform.h"
#include "files.h"
#include "pacing.h"
#include "picture_decoder.h"
#include "sdl_internal.h"
#include "settings.h"

namespace sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Read when the program is loaded: the clock counts from process start.
const SteadyClock::time_point processStart = SteadyClock::now();

std::string windowTitle = "";
SteadyClock::duration framePeriod = std::chrono::microseconds(16667);
SteadyClock::time_point frameDeadline{};  // start of the current refresh slot
bool inactive = false;
FramePacer pacer;
bool startedByKey = false;  // this frame started early, for a key
bool viewerStopped = false;  // the replay's viewer ended it early
bool paused = false;         // the player's pause: the loop holds, sound too

// Where the instance lock lives: the settings folder, so that copies that
// would share the player's settings never run at once, whatever else their
// environments say. Without one (no home folder, or one that is not private),
// the session's runtime folder.
bool LockFolder(std::string& folder) {
  std::string why, ignored;
  folder = SettingsFolder(why);
  if (!folder.empty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && os::MakePrivateFolder(runtime, ignored)) {
    folder = runtime;
    return true;
  }
  Say("cannot place the instance lock: " + why);
  return false;
}

// A second copy of the program is refused (see os::TakeInstanceLock).
bool TakeInstanceLock() {
  std::string folder, why;
  if (!LockFolder(folder)) return false;
  if (os::TakeInstanceLock(folder, why)) return true;
  Say(why);
  return false;
}

// SDL quietly falls back to an invisible window when there is no display;
// only a driver the user asked for by name may be one of those.
bool HaveDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !invisible || (asked != nullptr && std::strcmp(asked, driver) == 0);
}

void MeasureRefresh() {
  SDL_DisplayMode mode;
  int hz = 0;
  if (SDL_GetWindowDisplayMode(video().window, &mode) == 0) hz = mode.refresh_rate;
  if (hz <= 0 || hz > 1000) hz = 60;
  framePeriod = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / hz));
  frameDeadline = SteadyClock::time_point{};
  pacer.SetPeriod(framePeriod);
}


void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: video().closed = true; break;
    case SDL_WINDOWEVENT_EXPOSED: FrameRepaint(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: ScreenSetUp(); break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefitWindow(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      inactive = true;
      InputReleaseAll();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: inactive = false; break;
    default: break;
  }
}

// P and Escape pause and resume. Keys pressed meanwhile are not seen, except
// Backspace, which resumes so that the game can end as it always does.
void SetPaused(bool on) {
  paused = on;
  PauseAudio(on);
  InputReleaseAll();
  ClearTypedChars();
  if (on) ShowPaused();
}

bool IsPauseKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
         (e.key.keysym.scancode == SDL_SCANCODE_P || e.key.keysym.scancode == SDL_SCANCODE_ESCAPE);
}

void HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    video().closed = true;
  } else if (e.type == SDL_DISPLAYEVENT) {
    RefitWindow();
    if (paused) ShowPaused();
  } else if (e.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(e.window);
    if (paused && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      ShowPaused();
  } else if (!inactive && FullscreenKey(e)) {
    if (paused) ShowPaused();  // in its new place
  } else if (PadAction action; GamepadEvent(e, action)) {
    // Pads pick up and drop as they come and go, even while inactive.
    if (action == PadAction::TogglePause && !inactive) SetPaused(!paused);
    if (action == PadAction::VolumeDown || action == PadAction::VolumeUp)
      StepVolume(action == PadAction::VolumeUp ? 1 : -1);
  } else if (!inactive && VolumeKey(e)) {
    // The platform's own: the game does not see it.
  } else if (IsPauseKey(e) && !inactive) {
    SetPaused(!paused);
  } else if (e.type == SDL_TEXTINPUT && (std::strcmp(e.text.text, "p") == 0 || std::strcmp(e.text.text, "P") == 0)) {
    // The pause key's character: not the game's.
  } else if (paused) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
      SetPaused(false);
      InputEvent(e);
    }
  } else if (!inactive) {
    InputEvent(e);
  }
}


bool IsInput(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT; }

// Before the frame samples its input: waits for the frame's interval, then
// within it for the first key, or until the frame must start to be shown in
// time. Events that come meanwhile are this frame's.
void AwaitFrameStart() {
  const FramePacer::Window w = pacer.NextFrame(SteadyClock::now());
  if (SteadyClock::now() < w.earliest) std::this_thread::sleep_until(w.earliest);
  SDL_Event e;
  bool input = false;
  for (;;) {
    while (SDL_PollEvent(&e)) {
      input = input || IsInput(e);
      HandleEvent(e);
    }
    const auto now = SteadyClock::now();
    if (input || now >= w.latest || QuitRequested() || inactive || paused) {
      startedByKey = input;
      return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(w.latest - now).count();
    if (wait == 0) {
      std::this_thread::sleep_until(w.latest);  // less than a millisecond: no event wait that short
      continue;
    }
    if (SDL_WaitEventTimeout(&e, static_cast<int>(wait)) != 0) {
      input = IsInput(e);
      HandleEvent(e);
    }
  }
}

}  // namespace

bool QuitRequested() {
  if (os::QuitRequest() != 0) video().closed = true;
  return video().closed;
}

Video& video() {
  static Video v;
  return v;
}

void PaceFrame() {
  // For the question's own redraws. Presentation does not block at the
  // refresh rate here (vsync is faked or missing on the drivers we meet), so
  // pace to absolute deadlines: one frame per refresh slot, sleeping.
  const SteadyClock::time_point now = SteadyClock::now();
  SteadyClock::time_point next = frameDeadline + framePeriod;
  if (now - next >= framePeriod) {
    // A long stall (loading, a held window): start a fresh schedule instead
    // of rushing frames to catch up.
    frameDeadline = now;
    return;
  }
  if (now < next) std::this_thread::sleep_until(next);
  frameDeadline = next;
}

}  // namespace sdl

using namespace sdl;

void SetWindowTitle(const char* title) {
  windowTitle = title != nullptr ? title : "";
  if (video().window != nullptr) SDL_SetWindowTitle(video().window, windowTitle.c_str());
}

bool OpenPlatform() {
  if (video().window != nullptr) return true;
  os::CatchQuitRequests();
  if (!TakeInstanceLock()) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest sampling
  // SDL's own software renderer: a few hundred small blits per changed frame
  // cost it about a millisecond, it needs no GPU, and it does not pull in a
  // software GL stack (tens of MiB, a slow first frame) where there is none.
  // SDL_RENDER_DRIVER in the environment still chooses another.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Otherwise SDL backs the software window surface with a GL texture,
  // loading that stack anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours: os::CatchQuitRequests
  // Nothing to open the window on: said before SDL tries every driver, some
  // of which complain on stderr in their own words.
  const char* display = std::getenv("DISPLAY");
  const bool noDisplay = display == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
                         std::getenv("SDL_VIDEODRIVER") == nullptr;
  // Before SDL opens the display: a server that dies while the window is
  // being made is then reported in our words, not Xlib's.
  os::CatchDisplayLoss(StopDecoder);
  // An X display and no other: the others' probes (Wayland, the console)
  // would only add messages of their own when the X server is gone.
  const bool onlyX = display != nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
                     std::getenv("SDL_VIDEODRIVER") == nullptr;
  if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool started = !noDisplay && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!started || !HaveDisplay()) {
    if (noDisplay)
      Say("no display to open the window on (DISPLAY is not set)");
    else if (display != nullptr && (started || onlyX))
      Say(std::string("cannot open the display ") + display);
    else if (started)
      Say("no display to open the window on");
    else
      Say(std::string("cannot start the display: ") + SDL_GetError());
    CloseFont();
    SDL_Quit();
    return false;
  }
  // Only now: SDL_Init may fork (D-Bus starting a session bus), and a fork
  // while another thread holds the allocator's lock leaves the child stuck
  // and the game waiting on it for ever.
  FindFont();
  Video& v = video();
  v.closed = false;
  inactive = false;
  paused = false;
  LoadPlayerSettings();
  TakeRequestedScale();
  const SDL_Point size = WindowSizeFor(v.width, v.height);
  const Uint32 fullscreen = PlayerSettings().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  v.window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                              SDL_WINDOW_SHOWN | fullscreen);
  if (v.window == nullptr)
    Say(std::string("cannot open the window: ") + SDL_GetError());
  else if ((v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_TARGETTEXTURE)) == nullptr)
    Say(std::string("cannot draw in the window: ") + SDL_GetError());
  if (v.renderer == nullptr) {
    ClosePlatform();
    return false;
  }
  SettleFullscreen();
  ScreenSetUp();
  MeasureRefresh();
  ResetDrawState();
  ApplyVolume();
  OpenGamepads();
  OpenFont();
  OpenAudio();
  SDL_StartTextInput();
  if (!StartRecording()) {
    ClosePlatform();
    return false;
  }
  os::MarkStarted(true);
  return true;
}

void SetWindowSize(int width, int height) {
  Video& v = video();
  if (v.window == nullptr || width <= 0 || height <= 0) return;
  v.width = width;
  v.height = height;
  const SDL_Point size = WindowSizeFor(width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(v.window, &w, &h);
  if (Fullscreen()) {
    SDL_SetWindowSize(v.window, size.x, size.y);  // the size it goes back to
  } else if (w != size.x || h != size.y) {
    // Only when it changes: under a window manager a move waits for the
    // manager's answer, a tenth of a second at start-up.
    SDL_SetWindowSize(v.window, size.x, size.y);
    SDL_SetWindowPosition(v.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_SetWindowResizable(v.window, SDL_FALSE);
  ScreenSetUp();
  ResetDrawState();
  MeasureRefresh();
}

void ShowMousePointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool PumpEvents() {
  Video& v = video();
  if (v.window == nullptr) return false;
  Recording().NextFrame();
  RecordingWritten();
  InputNewFrame();
  SettleAudio(false);
  AwaitFrameStart();
  // Held while inactive or paused: the game stands still, the clock does not.
  // The timeout lets a quit signal through.
  SDL_Event e;
  while ((inactive || paused) && !QuitRequested())
    if (SDL_WaitEventTimeout(&e, 100) != 0) HandleEvent(e);
  pacer.FrameStarted(SteadyClock::now(), startedByKey);
  journal::Player& player = Playback();
  if (player.Active()) {
    // The viewer's own keys only end the replay; the game gets the recorded ones.
    if (IsKeyDown(kKeyBackspace) || QuitRequested()) {
      viewerStopped = true;
      return false;
    }
    if (!player.NextFrame()) return false;
    InputReplace(player.Current().keys, player.Current().chars);
    return true;
  }
  const bool goOn = !QuitRequested();
  if (Recording().Active()) {
    journal::Frame& frame = Recording().Current();
    InputCapture(frame.keys, frame.chars);
    frame.closed = !goOn;
  }
  return goOn;
}

bool BeginFrame() {
  Video& v = video();
  if (v.renderer == nullptr) return false;
  FrameBegin();
  TextNewFrame();
  return true;
}

void PresentFrame() {
  if (video().renderer == nullptr) return;
  const bool changed = FrameDraw();
  if (changed) ComposeWindow();
  // A frame a key started is shown at once; the others at a steady point of
  // their interval, so that frames stay evenly spaced.
  pacer.FrameReady(SteadyClock::now());
  const auto showAt = pacer.ShowAt();
  if (SteadyClock::now() < showAt) std::this_thread::sleep_until(showAt);
  const auto showing = SteadyClock::now();
  if (changed) ShowPicture();
  pacer.FrameShown(showing, SteadyClock::now());
}

void ClosePlatform() {
  Video& v = video();
  os::MarkStarted(false);
  FinishRecording();
  Playback().Finish(viewerStopped);
  SDL_StopTextInput();
  CloseGamepads();
  ReleasePictures();
  CloseFont();
  CloseAudio();
  FrameForget();
  HideVolume();
  CloseScreen();
  if (v.renderer != nullptr) SDL_DestroyRenderer(v.renderer);
  if (v.window != nullptr) SDL_DestroyWindow(v.window);
  v.renderer = nullptr;
  v.window = nullptr;
  SDL_Quit();
  // The instance lock stays until the process exits.
}

long long ClockMs() {
  long long now = static_cast<long long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - processStart).count());
  return Journal().Clock(now);
}

unsigned CalendarSeconds() {
  unsigned seconds = static_cast<unsigned>(std::time(nullptr));
  return Journal().Seed(seconds);
}

void SeedRandom(unsigned seed) { std::srand(seed); }

int RandomInt() {
  int value = std::rand();
  return Journal().Draw(value);
}
