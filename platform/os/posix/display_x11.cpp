// The X display going away under the game, and asking it a window's size.
// Kept apart: Xlib's header defines macros that clash with ordinary names.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/os/os.h"
#include "platform/platform.h"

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
  // SDL wraps the requests that may fail harmlessly in handlers of its own;
  // an error that reaches this one means the window or display went away.
  EndForLostDisplay("the window or the display went away (X error " + std::to_string(e->error_code) + ")");
}

}  // namespace

void CatchDisplayLoss(void (*beforeExit)()) {
  cleanUp = beforeExit;
  // SDL loads the same libX11 at run time: these handlers are the ones it
  // uses, from the moment it opens the display. Other drivers never call them.
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnError);
}

bool NativeWindowSize(void* display, unsigned long window, int& width, int& height) {
  Display* d = static_cast<Display*>(display);
  if (d == nullptr) return false;
  XSync(d, False);
  XWindowAttributes a;
  if (XGetWindowAttributes(d, window, &a) == 0) return false;
  width = a.width;
  height = a.height;
  return true;
}

}  // namespace os
