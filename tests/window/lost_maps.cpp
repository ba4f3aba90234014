// A window manager that loses windows: it takes the requests to show a
// window (as any window manager does) and answers none of them, the way one
// that is still starting may drop the first. Prints "ready" once it holds
// them; runs until killed.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "lost_maps: cannot open the display\n");
    return 1;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
  XSync(d, False);  // another manager already there would fail us here
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);  // a MapRequest, dropped
  }
}
