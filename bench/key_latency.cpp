// Key-to-screen latency, measured from outside: an XTest key press at a
// random moment, then the window's pixels polled until the cursor (or the
// floor window's box) has moved. Right and Left alternate, so the cursor goes
// back and forth between columns 2 and 3.
//   key_latency WINDOW_ID PRESSES      prints median, p90, p99 and max in ms
// Changes in the well's leftmost column are the stack rising, not the
// cursor: a sample that sees one starts looking again from there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The band of the well the cursor moves in: the well's width, y 360..520.
constexpr int kX = kWellLeft, kY = 360, kW = kWellWidth, kH = 160;

std::vector<unsigned long> Grab(Display* d, Window w) {
  XImage* img = XGetImage(d, w, kX, kY, kW, kH, AllPlanes, ZPixmap);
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
      if (a[y * kW + x] != b[y * kW + x]) mask |= 1u << (x / 40);
  return mask;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: key_latency WINDOW_ID PRESSES\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int presses = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (d == nullptr || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "key_latency: no display with XTest\n");
    return 1;
  }
  const KeyCode keys[2] = {XKeysymToKeycode(d, XK_Right), XKeysymToKeycode(d, XK_Left)};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> phase(0, 16667);
  std::vector<double> ms;
  for (int i = 0; i < presses; ++i) {
    // At a random moment of the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(80) + std::chrono::microseconds(phase(random)));
    std::vector<unsigned long> before = Grab(d, window);
    if (before.empty()) break;
    const auto t0 = Clock::now();
    XTestFakeKeyEvent(d, keys[i % 2], True, 0);
    XFlush(d);
    double took = -1;
    while (Clock::now() - t0 < std::chrono::milliseconds(500)) {
      const std::vector<unsigned long> now = Grab(d, window);
      const unsigned changed = ChangedColumns(before, now);
      if (changed & 1u) {  // the stack rose a pixel: look again from here
        before = now;
        continue;
      }
      if (changed != 0) {
        took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        break;
      }
    }
    XTestFakeKeyEvent(d, keys[i % 2], False, 0);
    XFlush(d);
    if (took >= 0) ms.push_back(took);
  }
  XCloseDisplay(d);
  if (ms.empty()) {
    std::fprintf(stderr, "key_latency: the window never changed\n");
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  std::printf("%zu %.1f %.1f %.1f %.1f\n", ms.size(), at(0.5), at(0.9), at(0.99), ms.back());
  return 0;
}
