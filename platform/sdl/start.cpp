// Start and end: the window opened and closed, and everything with it.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "events.h"
#include "files.h"
#include "frame.h"
#include "gamepad.h"
#include "graphics.h"
#include "instance.h"
#include "overlays/notice.h"
#include "overlays/volume.h"
#include "pacing.h"
#include "picture_decoder.h"
#include "pointer.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "replay.h"
#include "scaling.h"
#include "settings.h"
#include "sound.h"
#include "table.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

std::string windowTitle = "";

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
  Pacer().SetPeriod(
      std::chrono::duration_cast<FramePacer::Duration>(std::chrono::duration<double>(1.0 / hz)));
}

}  // namespace
}  // namespace sdl

using namespace sdl;

void SetWindowTitle(const char* title) {
  windowTitle = title != nullptr ? title : "";
  if (video().window != nullptr) SDL_SetWindowTitle(video().window, windowTitle.c_str());
}

bool OpenPlatform() {
  if (video().window != nullptr) return true;
  os::CatchQuitRequests();
  // A check shows nothing and keeps nothing: no display, no lock (checks
  // run side by side), no font, sound or pad.
  const bool check = Checking();
  if (!check && !TakeInstanceLock()) return false;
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
  os::DisplayChoice display = os::ChooseDisplay();
  if (check) {
    display = os::DisplayChoice{};
    display.driver = "offscreen";
  }
  // Before SDL opens the display: a server that dies while the window is
  // being made is then reported in our words, not Xlib's.
  os::CatchDisplayLoss(StopDecoder);
  if (display.driver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, display.driver);
  const bool started = !display.none && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!started || (!check && !HaveDisplay())) {
    if (display.none)
      Say("no display to open the window on (DISPLAY is not set)");
    else if (!display.name.empty() && (started || display.driver != nullptr))
      Say("cannot open the display " + display.name);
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
  if (!check) FindFont();
  Video& v = video();
  v.closed = false;
  ResetEvents();
  if (!check) LoadPlayerSettings();
  TakeRequestedScale();
  const SDL_Point size = WindowSizeFor(v.width, v.height);
  const Uint32 fullscreen = PlayerSettings().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  // Hidden first: the showing then has a limit of ours.
  v.window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                              SDL_WINDOW_HIDDEN | fullscreen | (os::PageScalesWindow() ? 0 : SDL_WINDOW_RESIZABLE));
  std::string why;
  if (v.window == nullptr)
    Say(std::string("cannot open the window: ") + SDL_GetError());
  else if (!os::MapWindowInTime(v.window, why))
    Say("cannot show the window: " + why);
  else {
    SDL_ShowWindow(v.window);
    v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (v.renderer == nullptr) Say(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  if (v.renderer == nullptr) {
    ClosePlatform();
    return false;
  }
  SettleFullscreen();
  ScreenSetUp();
  MeasureRefresh();
  ResetDrawState();
  ApplyVolume();
  if (!check) {
    OpenGamepads();
    OpenFont();
    OpenAudio();
  }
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
  ScreenSetUp();
  ResetDrawState();
  MeasureRefresh();
}

void ShowMousePointer(bool visible) { WantMousePointer(visible); }

void ClosePlatform() {
  Video& v = video();
  os::MarkStarted(false);
  FinishJournal(ReplayStoppedEarly());
  SDL_StopTextInput();
  PointerReleaseAll();
  CloseGamepads();
  ReleasePictures();
  CloseFont();
  CloseAudio();
  FrameForget();
  HideVolume();
  HideNotice();
  CloseScreen();
  if (v.renderer != nullptr) SDL_DestroyRenderer(v.renderer);
  if (v.window != nullptr) SDL_DestroyWindow(v.window);
  v.renderer = nullptr;
  v.window = nullptr;
  SDL_Quit();
  FinishSending();  // the window gone: a day's game being sent is waited for
  // The instance lock stays until the process exits.
}

