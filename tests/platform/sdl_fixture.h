// The SDL platform on SDL's offscreen video and dummy audio drivers, with the
// composed frame read back as pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/presentation.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/input.h"
#include "platform/sdl/overlays/notice.h"
#include "platform/sdl/overlays/volume.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/video.h"

namespace sdltest {

struct Rgb {
  int r, g, b;
};

// Opens the platform once per test.
class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    BindActionButtons();  // as the program does
    ASSERT_TRUE(OpenPlatform()) << SDL_GetError();
    SetWindowSize(720, 640);
    BeginFrame();
  }
  void TearDown() override { ClosePlatform(); }

  Rgb Pixel(int x, int y) {
    if (pixels_.empty()) {
      EXPECT_TRUE(sdl::ReadComposedFrame(pixels_));
    }
    const Uint32 p = pixels_[static_cast<size_t>(y) * 720 + x];
    return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
  }
  void Reread() { pixels_.clear(); }

  // Writes a picture file of w x h pixels from a function of (x, y) giving
  // 0xAARRGGBB; JPEG files drop the alpha.
  static std::string MakePicture(const std::string& name, int w, int h, Uint32 (*colour)(int, int)) {
    const std::string path = std::string(::testing::TempDir()) + "/" + name;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
    const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
    if (jpeg)
      IMG_SaveJPG(s, path.c_str(), 100);
    else
      IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }

  std::vector<Uint32> pixels_;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The process's resident memory, from /proc.
inline long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace sdltest
