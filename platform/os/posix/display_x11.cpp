// The X display going away under the game, and asking it a window's size.
// Kept apart: Xlib's header defines macros that clash with ordinary names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/os/os.h"

namespace os {
namespace {

void (*cleanUp)() = nullptr;

// The X server ended or the window was destroyed from outside. Xlib's own
// handler would call exit() from whatever thread noticed, running static
// destructors under the feet of the other threads. Stop the workers and
// leave at once; the kernel drops the instance lock with us.
[[noreturn]] void EndForLostDisplay(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
  if (cleanUp != nullptr) cleanUp();
  _exit(1);
}

int OnIoError(Display*) { EndForLostDisplay("lost the connection to the display"); }

int OnError(Display*, XErrorEvent* e) {
  // SDL wraps most requests that may fail harmlessly in handlers of its own;
  // an error that reaches this one means the window or display went away,
  // but for two that SDL leaves to chance and that change nothing: a wake-up
  // sent to a window while it is destroyed (SDL: "nothing we can do"), and
  // the focus asked for a window that a manager starting meanwhile has not
  // shown yet. A window that did go is met by the next drawing.
  if ((e->request_code == X_SendEvent && e->error_code == BadWindow) ||
      (e->request_code == X_SetInputFocus && e->error_code == BadMatch))
    return 0;
  // The request that failed tells a maintainer which call met the loss.
  EndForLostDisplay("the window or the display went away (X error " + std::to_string(e->error_code) + " on request " +
                    std::to_string(e->request_code) + "." + std::to_string(e->minor_code) + ")");
}

}  // namespace

DisplayChoice ChooseDisplay() {
  DisplayChoice choice;
  const char* display = std::getenv("DISPLAY");
  const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  choice.none = display == nullptr && !wayland && !asked;
  if (display != nullptr) choice.name = display;
  // An X display and no other: the others' probes (Wayland, the console)
  // would only add messages of their own when the X server is gone.
  if (display != nullptr && !wayland && !asked) choice.driver = "x11";
  return choice;
}

void CatchDisplayLoss(void (*beforeExit)()) {
  cleanUp = beforeExit;
  // SDL loads the same libX11 at run time: these handlers are the ones it
  // uses, from the moment it opens the display. Other drivers never call them.
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnError);
}

bool PageScalesWindow() { return false; }
const char* KeptGamesWord() {
  return "Every game is kept: --replay watches the newest again (F1 there: the viewer's keys), --replays "
         "lists them.";
}
bool PlaysByTouch() { return false; }
void TellPaused(bool) {}
void TellReplayAtEnd(bool) {}
void TellRecording(const std::string&) {}
void TellGameKept(const std::string&, const std::string&) {}
void TellDayResult(const std::string&) {}

bool MapWindowInTime(SDL_Window* window, std::string& why) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return true;
  // SDL's own showing waits for the map without a limit; it passes over a
  // window already mapped, and the map's event is left for SDL to read.
  Display* d = info.info.x11.display;
  const ::Window w = info.info.x11.window;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point asked = start - std::chrono::hours(1);
  std::optional<Clock::time_point> mapped;  // since when, while not yet on the screen
  for (;;) {
    XWindowAttributes a;
    const int state = XGetWindowAttributes(d, w, &a) != 0 ? a.map_state : IsUnmapped;
    const Clock::time_point now = Clock::now();
    if (state == IsViewable) return true;
    // Mapped into a manager's frame not shown yet: a moment for it, so
    // that the focus SDL then gives finds the window on the screen.
    if (state == IsUnmapped) mapped.reset();
    else if (!mapped) mapped = now;
    if (mapped && now - *mapped >= std::chrono::seconds(1)) return true;
    if (now - start >= std::chrono::seconds(kWindowShowSeconds)) {
      if (mapped) return true;
      break;
    }
    if (!mapped && now - asked >= std::chrono::seconds(1)) {
      XMapRaised(d, w);
      XFlush(d);
      asked = now;
    }
    usleep(10 * 1000);
  }
  why = "the window manager did not show the window within " + std::to_string(kWindowShowSeconds) + " s";
  return false;
}

namespace {

// The window's attributes as the X server has them now; false on another
// video driver.
bool Attributes(SDL_Window* window, Display*& d, XWindowAttributes& a) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  d = info.info.x11.display;
  if (d == nullptr) return false;
  XSync(d, False);
  return XGetWindowAttributes(d, info.info.x11.window, &a) != 0;
}

}  // namespace

bool NativeWindowSize(SDL_Window* window, int& width, int& height) {
  Display* d = nullptr;
  XWindowAttributes a;
  if (!Attributes(window, d, a)) return false;
  width = a.width;
  height = a.height;
  return true;
}

bool ScreenSize(SDL_Window* window, int& width, int& height) {
  Display* d = nullptr;
  XWindowAttributes a;
  if (!Attributes(window, d, a)) return false;
  // The root window's geometry, not Xlib's record of the screen, which is as
  // old as the connection.
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(d, a.root, &root, &x, &y, &w, &h, &border, &depth) == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace os
