// Input-to-screen latency, measured from outside with XTest, the window's
// pixels polled until what the input moves has moved.
//   input_latency WINDOW_ID COUNT keys   a key press at a random moment; Right
//                                        and Left alternate, so the cursor goes
//                                        back and forth between columns 2 and 3
//   input_latency WINDOW_ID COUNT drag   a press on the middle of the panel in
//                                        column 2 (then 3), held and moved 4 px
//                                        every 8 ms (a 125 Hz mouse) towards the
//                                        other: timed from the move that crosses
//                                        half a panel, where the panels swap
// Prints how many were measured, the median, p90, p99 and max in ms. Changes
// in the well's leftmost column are the stack rising: a sample that sees one
// starts looking again from there. A drag between panels that look alike
// would change nothing: it is not made.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The band watched: the well's width, y from kTop for kH rows. The keys move
// the cursor in the middle of the well; the drag is near the stack's bottom,
// on a row the stack always fills.
constexpr int kX = kWellLeft, kW = kWellWidth, kH = 160;
constexpr int kKeysTop = 360;
constexpr int kDragY = kScreenHeight - 2 * kPanelSize;  // board row 3, however far the stack has risen
constexpr int kDragTop = kDragY - kH / 2;

std::vector<unsigned long> Grab(Display* d, Window w, int top) {
  XImage* img = XGetImage(d, w, kX, top, kW, kH, AllPlanes, ZPixmap);
  std::vector<unsigned long> px;
  if (img == nullptr) return px;
  px.reserve(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px.push_back(XGetPixel(img, x, y));
  XDestroyImage(img);
  return px;
}

// Which of the well's six columns differ between two grabs.
unsigned ChangedColumns(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
  unsigned mask = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (a[y * kW + x] != b[y * kW + x]) mask |= 1u << (x / kPanelSize);
  return mask;
}

// Whether the panels at the middle of two columns of the drag's row show the
// same picture: their swap would change nothing to see.
bool LookAlike(const std::vector<unsigned long>& band, int a, int b) {
  const int y0 = kDragY - kDragTop - kPanelSize / 4;
  for (int y = y0; y < y0 + kPanelSize / 2; ++y)
    for (int x = kPanelSize / 4; x < 3 * kPanelSize / 4; ++x)
      if (band[y * kW + a * kPanelSize + x] != band[y * kW + b * kPanelSize + x]) return false;
  return true;
}

// Polls the band from `before` until the columns `wanted` all change (any
// but the leftmost when 0), for at most 500 ms, doing `meanwhile(elapsed)`
// between polls; the time taken in ms, or -1. Other changes are the board's
// own (the stack rising, panels falling or clearing): looked past.
template <typename Meanwhile>
double Await(Display* d, Window w, int top, unsigned wanted, std::vector<unsigned long> before, Clock::time_point t0,
             Meanwhile meanwhile) {
  while (Clock::now() - t0 < std::chrono::milliseconds(500)) {
    const std::vector<unsigned long> now = Grab(d, w, top);
    const unsigned changed = ChangedColumns(before, now);
    if ((changed & 1u) == 0 && changed != 0 && (changed & wanted) == wanted)
      return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (changed != 0) before = now;  // look again from here
    meanwhile(Clock::now() - t0);
  }
  return -1;
}

double PressKey(Display* d, Window w, KeyCode key) {
  std::vector<unsigned long> before = Grab(d, w, kKeysTop);
  if (before.empty()) return -1;
  const auto t0 = Clock::now();
  XTestFakeKeyEvent(d, key, True, 0);
  XFlush(d);
  const double took = Await(d, w, kKeysTop, 0, before, t0, [](Clock::duration) {});
  XTestFakeKeyEvent(d, key, False, 0);
  XFlush(d);
  return took;
}

// The pointer to a point of the window.
void MoveTo(Display* d, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XFlush(d);
}

// A drag from the middle of column `from` towards its neighbour `to`.
double DragAcross(Display* d, Window w, int from, int to) {
  constexpr int kStep = 4;
  constexpr auto kEvery = std::chrono::milliseconds(8);
  const int x0 = PanelLeft(from, kPanelSize) + kPanelSize / 2, dir = to > from ? 1 : -1;
  MoveTo(d, w, x0, kDragY);
  XTestFakeButtonEvent(d, 1, True, 0);
  XFlush(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the press shown (the cursor comes)
  std::vector<unsigned long> before = Grab(d, w, kDragTop);
  double took = -1;
  if (!before.empty() && !LookAlike(before, from, to)) {
    // Up to half a panel less a pixel, nothing may swap; the next step crosses.
    int dx = 0;
    auto next = Clock::now();
    while (dx + kStep < kPanelSize / 2) {
      dx += kStep;
      next += kEvery;
      std::this_thread::sleep_until(next);
      MoveTo(d, w, x0 + dir * dx, kDragY);
    }
    std::this_thread::sleep_until(next + kEvery);
    const auto t0 = Clock::now();
    MoveTo(d, w, x0 + dir * kPanelSize / 2, kDragY);
    // The hand goes on moving meanwhile, within the neighbour's panel.
    int steps = 0;
    // The swap changes both columns; the cursor may come along.
    took = Await(d, w, kDragTop, 1u << from | 1u << to, before, t0, [&](Clock::duration elapsed) {
      if (elapsed >= kEvery * (steps + 1) && steps < 4) MoveTo(d, w, x0 + dir * (kPanelSize / 2 + kStep * ++steps), kDragY);
    });
  }
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const bool drag = argc == 4 && std::strcmp(argv[3], "drag") == 0;
  if (argc != 4 || (!drag && std::strcmp(argv[3], "keys") != 0)) {
    std::fprintf(stderr, "usage: input_latency WINDOW_ID COUNT keys|drag\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int count = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (d == nullptr || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "input_latency: no display with XTest\n");
    return 1;
  }
  const KeyCode keys[2] = {XKeysymToKeycode(d, XK_Right), XKeysymToKeycode(d, XK_Left)};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> phase(0, 16667);
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    // At a random moment of the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(80) + std::chrono::microseconds(phase(random)));
    const double took = drag ? DragAcross(d, window, i % 2 == 0 ? 2 : 3, i % 2 == 0 ? 3 : 2) : PressKey(d, window, keys[i % 2]);
    if (took >= 0) ms.push_back(took);
  }
  XCloseDisplay(d);
  if (ms.empty()) {
    std::fprintf(stderr, "input_latency: the window never changed\n");
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  std::printf("%zu %.1f %.1f %.1f %.1f\n", ms.size(), at(0.5), at(0.9), at(0.99), ms.back());
  return 0;
}
