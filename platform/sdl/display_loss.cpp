// The display going away under the game. Kept apart: Xlib's header defines
// macros that clash with ordinary names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

#include "files.h"
#include "picture_decoder.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

// The X server ended or the window was destroyed from outside. Xlib's own
// handler would call exit() from whatever thread noticed, running static
// destructors under the feet of the other threads. Stop our worker and leave
// at once; the kernel drops the instance lock with us.
[[noreturn]] void EndForLostDisplay(const std::string& why) {
  Say(why);
  StopDecoder();
  _exit(1);
}

int OnIoError(Display*) { EndForLostDisplay("lost the connection to the display"); }

int OnError(Display*, XErrorEvent* e) {
  // SDL wraps the requests that may fail harmlessly in handlers of its own;
  // an error that reaches this one means the window or display went away.
  EndForLostDisplay("the window or the display went away (X error " + std::to_string(e->error_code) + ")");
}

}  // namespace

void CatchDisplayLoss() {
  // SDL loads the same libX11 at run time: these handlers are the ones it
  // uses, from the moment it opens the display. Other drivers never call them.
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnError);
}

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);
  XWindowAttributes a;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) == 0) return false;
  width = a.width;
  height = a.height;
  return true;
}

}  // namespace sdl
