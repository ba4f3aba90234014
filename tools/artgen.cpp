// Paints the game's pictures: four panels, the cursor cell and the background
// layers. Shapes are described as coverage functions and sampled 8 x 8 times
// per pixel, so edges come out smooth at the exact size they are drawn.
//
//   artgen OUTDIR    writes OUTDIR/*.png and OUTDIR/*.jpg
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace files {
// Each file's name from the game's list, without its folder: files::Heart.
#define KURURIRA_ASSET(name, slot, file, sound) const std::string name = std::string(file).substr(std::string(file).find('/') + 1);
#include "assets.inc"
#undef KURURIRA_ASSET
}  // namespace files

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Hex(unsigned v, float a = 1) {
  return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a};
}

// A picture in straight (non-premultiplied) float RGBA.
struct Image {
  int w, h;
  std::vector<Rgba> px;
  Image(int width, int height, Rgba fill = {0, 0, 0, 0}) : w(width), h(height), px(width * height, fill) {}
  Rgba& at(int x, int y) { return px[y * w + x]; }

  // Paints colour(x, y) over the image where inside(x, y) holds, weighted by
  // the share of 8 x 8 subsamples inside. Coordinates are in pixels.
  void Paint(const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour) {
    constexpr int kSub = 8;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx)
            if (inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub)) ++hits;
        if (hits == 0) continue;
        Rgba c = colour(x + 0.5f, y + 0.5f);
        c.a *= static_cast<float>(hits) / (kSub * kSub);
        Over(at(x, y), c);
      }
    }
  }

  static void Over(Rgba& dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) {
      dst = {0, 0, 0, 0};
      return;
    }
    dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
    dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
    dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
    dst.a = a;
  }

  bool Save(const std::string& path, bool jpeg) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    auto* out = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgba& c = px[y * w + x];
        Uint8* p = out + y * s->pitch + x * 4;
        p[0] = static_cast<Uint8>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
        p[1] = static_cast<Uint8>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
        p[2] = static_cast<Uint8>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
        p[3] = static_cast<Uint8>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255));
      }
    }
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 92) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return rc == 0;
  }
};

// Signed distance to a rounded box centred at cx, cy with half sizes hx, hy.
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float radius) {
  const float qx = std::fabs(x - cx) - hx + radius;
  const float qy = std::fabs(y - cy) - hy + radius;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Symbols in a unit frame: u, v in -1 .. 1, v downward.
bool Heart(float u, float v) {
  const float x = u * 1.12f, y = -(v * 1.12f) + 0.12f;
  const float a = x * x + y * y - 0.62f;
  return a * a * a - x * x * y * y * y <= 0;
}

std::vector<std::pair<float, float>> StarPolygon() {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 1.0f : 0.45f;
    const float ang = -static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / 5;
    p.push_back({r * std::cos(ang), r * std::sin(ang) + 0.08f});
  }
  return p;
}

bool Star(float u, float v) {
  static const auto poly = StarPolygon();
  return InPolygon(u, v, poly);
}

bool Triangle(float u, float v) {
  static const std::vector<std::pair<float, float>> poly{{0.f, -0.86f}, {0.92f, 0.74f}, {-0.92f, 0.74f}};
  return InPolygon(u, v, poly);
}

bool Circle(float u, float v) { return u * u + v * v <= 0.78f * 0.78f; }

struct PanelStyle {
  unsigned light, base, dark;  // the tile's gradient, top to bottom
  unsigned ink;                // the symbol
  std::function<bool(float, float)> symbol;
  float symbolScale;
};

// A panel: a rounded tile in its kind's colour with a soft bevel, and the
// kind's symbol in white with a faint drop shadow. Designed on a 40-pixel
// grid and painted at `size` pixels (the game's panels are 40, the icons
// other sizes).
Image Panel(const PanelStyle& style, int size = kPanelSize) {
  constexpr int kSize = 40;
  const float k = size / static_cast<float>(kSize);
  Image img(size, size);
  // Paints with shape and colour given in the 40-pixel design grid.
  auto paint = [&](const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour) {
    img.Paint([&](float x, float y) { return inside(x / k, y / k); },
              [&](float x, float y) { return colour(x / k, y / k); });
  };
  const Rgba top = Hex(style.light), mid = Hex(style.base), bottom = Hex(style.dark);
  const auto& symbol = style.symbol;
  const float symbolScale = style.symbolScale;
  auto tile = [](float x, float y) { return RoundBox(x, y, 20, 20, 19, 19, 6) <= 0; };
  paint(tile, [&](float, float y) {
    const float t = y / kSize;
    return t < 0.5f ? Mix(top, mid, t * 2) : Mix(mid, bottom, (t - 0.5f) * 2);
  });
  // Bevel: a light rim along the top-left, a dark one along the bottom-right.
  auto rim = [](float x, float y) {
    const float d = RoundBox(x, y, 20, 20, 19, 19, 6);
    return d <= 0 && d > -2.2f;
  };
  paint([&](float x, float y) { return rim(x, y) && x + y < 40; }, [](float, float) { return Rgba{1, 1, 1, 0.45f}; });
  paint([&](float x, float y) { return rim(x, y) && x + y >= 40; }, [](float, float) { return Rgba{0, 0, 0, 0.28f}; });
  // Gloss on the upper half.
  paint([](float x, float y) { return RoundBox(x, y, 20, 11, 15, 7, 5) <= 0; },
        [](float, float y) { return Rgba{1, 1, 1, 0.18f * (1 - (y - 4) / 14)}; });
  const float s = 13.5f * symbolScale;
  auto shape = [&](float dx, float dy) {
    return [&, dx, dy](float x, float y) { return symbol((x - 20 - dx) / s, (y - 20 - dy) / s); };
  };
  // A light edge below the symbol, as if pressed into the tile.
  paint(shape(0.6f, 1.0f), [](float, float) { return Rgba{1, 1, 1, 0.6f}; });
  const Rgba ink = Hex(style.ink);
  paint(shape(0, 0), [&](float, float) { return ink; });
  return img;
}

// One cell of the cursor: a thick white frame between dark outlines, with
// gold corner brackets, so it reads over bright panels and the dark well
// alike; the inside stays transparent. Drawn twice side by side.
Image CursorCell() {
  Image img(40, 40);
  auto band = [](float lo, float hi) {
    return [lo, hi](float x, float y) {
      const float d = RoundBox(x, y, 20, 20, 20, 20, 5);
      return d <= -lo && d > -hi;
    };
  };
  img.Paint(band(0, 7), [](float, float) { return Hex(0x140a2a); });
  img.Paint(band(1.2f, 5.8f), [](float, float) { return Hex(0xffffff); });
  auto corners = [](float x, float y) {
    const bool nearX = x < 13 || x > 27, nearY = y < 13 || y > 27;
    const float d = RoundBox(x, y, 20, 20, 20, 20, 5);
    return nearX && nearY && d <= -1.2f && d > -5.8f;
  };
  img.Paint(corners, [](float, float y) { return Mix(Hex(0xffe680), Hex(0xffb21e), y / 40); });
  return img;
}

float Hash(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xFFFF) / 65535.f;
}

// The window background: a calm violet-to-teal gradient with soft diagonal
// bands and scattered sparkles. Every channel stays well above black, since
// pure black is the JPEG's transparent colour.
Image WindowBackground() {
  Image img(kScreenWidth, kScreenHeight);
  const Rgba a = Hex(0x5b3f9a), b = Hex(0x2f7f9c);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const float t = (x * 0.4f + y) / (kScreenWidth * 0.4f + kScreenHeight);
      Rgba c = Mix(a, b, t);
      const float band = 0.5f + 0.5f * std::sin((x + y) * 0.035f);
      c = Mix(c, Hex(0xffffff), 0.05f * band);
      img.at(x, y) = c;
    }
  }
  for (int i = 0; i < 90; ++i) {
    const float cx = Hash(i, 1) * kScreenWidth, cy = Hash(i, 2) * kScreenHeight, r = 1.2f + Hash(i, 3) * 2.4f;
    img.Paint([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
              [=](float, float) { return Rgba{1, 1, 1, 0.25f + 0.35f * Hash(i, 4)}; });
  }
  return img;
}

// The well: darker and quiet, with a faint grid on the panel pitch.
Image WellBackground() {
  Image img(kWellWidth, kScreenHeight);
  const Rgba top = Hex(0x23264a), bottom = Hex(0x181b38);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      Rgba c = Mix(top, bottom, static_cast<float>(y) / img.h);
      if (x % kPanelSize == 0 || x % kPanelSize == kPanelSize - 1 || y % kPanelSize == 0 || y % kPanelSize == kPanelSize - 1) c = Mix(c, Hex(0x6a70b0), 0.12f);
      img.at(x, y) = c;
    }
  }
  return img;
}

// The score panel: a light card; its upper part carries the three label and
// number lines, its lower part a row of the four panel kinds.
Image ScorePanel(const std::vector<Image>& panels) {
  Image img(kScreenWidth - kWellRight, kScorePanelHeight);
  img.Paint([](float x, float y) { return RoundBox(x, y, 140, 160, 134, 154, 16) <= 0; },
            [](float, float) { return Rgba{0.1f, 0.06f, 0.2f, 0.35f}; });
  img.Paint([](float x, float y) { return RoundBox(x, y, 138, 157, 130, 150, 14) <= 0; },
            [](float, float y) { return Mix(Hex(0xfdfbff), Hex(0xe9e2f7), y / kScorePanelHeight); });
  // Pale bands behind the three numbers.
  for (int i = 0; i < 3; ++i) {
    const float cy = 67 + i * 50.f;
    img.Paint([=](float x, float y) { return RoundBox(x, y, 138, cy, 116, 13, 6) <= 0; },
              [](float, float) { return Hex(0xd9cff0, 0.7f); });
  }
  // The four kinds, as a small legend of the game's pieces.
  for (size_t k = 0; k < panels.size(); ++k) {
    const int ox = 52 + static_cast<int>(k) * 46, oy = 232;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) Image::Over(img.at(ox + x, oy + y), panels[k].px[y * 40 + x]);
  }
  return img;
}

// The border strips left and right of the well: a polished vertical bar.
Image BorderStrip() {
  Image img(kBorderWidth, kScreenHeight);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const float t = std::fabs(x - 4.5f) / 5.f;
      Rgba c = Mix(Hex(0xf4e9ff), Hex(0x7d5fb8), t);
      c = Mix(c, Hex(0x3b2a66), 0.25f * (static_cast<float>(y) / img.h));
      img.at(x, y) = c;
    }
  }
  return img;
}

// The clear-counter box: a light rounded square; the count is drawn into its
// middle by the game.
Image CounterBox() {
  Image img(kCounterBoxSize, kCounterBoxSize);
  img.Paint([](float x, float y) { return RoundBox(x, y, 50, 50, 46, 46, 14) <= 0; },
            [](float, float) { return Hex(0xffb347); });
  img.Paint([](float x, float y) { return RoundBox(x, y, 50, 50, 41, 41, 11) <= 0; },
            [](float, float y) { return Mix(Hex(0xfffaf0), Hex(0xffe9c7), y / 100); });
  return img;
}

// Light, bright tiles with dark symbols: a tagged panel, drawn as the colour
// negative, turns dark with a light symbol and cannot be taken for another
// kind (tests/art/colour_check.cpp measures it).
const PanelStyle kPanelStyles[] = {
    {0xffd2e2, 0xffacca, 0xf78cb2, 0xa8204f, Heart, 1.0f},
    {0xfffbc4, 0xfff07a, 0xf2d64a, 0x9a6a00, Star, 1.0f},
    {0xc6f9db, 0x84e8ae, 0x60d494, 0x0f6e3c, Triangle, 0.95f},
    {0xc4dcff, 0x88b8ff, 0x6a9ef2, 0x1c4ea8, Circle, 1.0f},
};

// The application icon at `size` pixels: the heart panel alone where the
// icon is small, the four panels two by two from 48 pixels up.
Image Icon(int size) {
  Image img(size, size);
  if (size < 48) {
    img = Panel(kPanelStyles[0], size);
    return img;
  }
  const int half = size / 2;
  for (int k = 0; k < 4; ++k) {
    const Image p = Panel(kPanelStyles[k], half);
    const int ox = (k % 2) * half, oy = (k / 2) * half;
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x) Image::Over(img.at(ox + x, oy + y), p.px[y * half + x]);
  }
  return img;
}

std::string HexText(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", v & 0xFFFFFF);
  return buf;
}

std::string Points(const std::vector<std::pair<float, float>>& poly, float cx, float cy, float s) {
  std::string out;
  char buf[32];
  for (const auto& [u, v] : poly) {
    std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", out.empty() ? "" : " ", cx + u * s, cy + v * s);
    out += buf;
  }
  return out;
}

// The same four panels as a vector picture, for the scalable icon: the tiles'
// gradients and the symbols' outlines, without the bevel's fine shading.
std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\" viewBox=\"0 0 80 80\">\n<defs>\n";
  for (int k = 0; k < 4; ++k) {
    const PanelStyle& p = kPanelStyles[k];
    svg += "<linearGradient id=\"g" + std::to_string(k) + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" +
           "<stop offset=\"0\" stop-color=\"" + HexText(p.light) + "\"/><stop offset=\"0.5\" stop-color=\"" +
           HexText(p.base) + "\"/><stop offset=\"1\" stop-color=\"" + HexText(p.dark) + "\"/></linearGradient>\n";
  }
  svg += "</defs>\n";
  const float s = 13.5f;
  for (int k = 0; k < 4; ++k) {
    const float ox = (k % 2) * 40.f, oy = (k / 2) * 40.f, cx = ox + 20, cy = oy + 20;
    char rect[160];
    std::snprintf(rect, sizeof rect,
                  "<rect x=\"%.0f\" y=\"%.0f\" width=\"38\" height=\"38\" rx=\"6\" fill=\"url(#g%d)\"/>\n", ox + 1,
                  oy + 1, k);
    svg += rect;
    char shape[400];
    const std::string ink = HexText(kPanelStyles[k].ink);
    switch (k) {
      case 0:  // the heart, two arcs and a point
        std::snprintf(shape, sizeof shape,
                      "<path d=\"M%.2f %.2f C%.2f %.2f %.2f %.2f %.2f %.2f C%.2f %.2f %.2f %.2f %.2f %.2f Z\" "
                      "fill=\"%s\"/>\n",
                      cx, cy + 0.85f * s, cx - 1.25f * s, cy - 0.05f * s, cx - 0.75f * s, cy - 1.05f * s, cx,
                      cy - 0.45f * s, cx + 0.75f * s, cy - 1.05f * s, cx + 1.25f * s, cy - 0.05f * s, cx,
                      cy + 0.85f * s, ink.c_str());
        break;
      case 1:
        std::snprintf(shape, sizeof shape, "<polygon points=\"%s\" fill=\"%s\"/>\n",
                      Points(StarPolygon(), cx, cy, s).c_str(), ink.c_str());
        break;
      case 2:
        std::snprintf(shape, sizeof shape, "<polygon points=\"%s\" fill=\"%s\"/>\n",
                      Points({{0.f, -0.86f}, {0.92f, 0.74f}, {-0.92f, 0.74f}}, cx, cy, s * 0.95f).c_str(),
                      ink.c_str());
        break;
      default:
        std::snprintf(shape, sizeof shape, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"%s\"/>\n", cx, cy,
                      0.78f * s, ink.c_str());
    }
    svg += shape;
  }
  return svg + "</svg>\n";
}

// The icons in the layout of the hicolor theme, under DIR/hicolor.
bool WriteIcons(const std::string& dir, const std::string& name) {
  bool ok = true;
  for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
    const std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    ok = ok && Icon(size).Save(folder + "/" + name + ".png", false);
  }
  FILE* f = std::fopen((dir + "/hicolor/scalable/apps/" + name + ".svg").c_str(), "wb");
  if (f == nullptr) return false;
  const std::string svg = IconSvg();
  ok = ok && std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: artgen OUTDIR\n       artgen --icons OUTDIR NAME   (OUTDIR/hicolor/<size>/apps/NAME.png)\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) == 0) return 1;
  if (icons) {
    const bool ok = WriteIcons(argv[2], argv[3]);
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
  }
  const std::string dir = argv[1];
  std::vector<Image> panels;
  for (const PanelStyle& style : kPanelStyles) panels.push_back(Panel(style));
  bool ok = panels[0].Save(dir + "/" + files::Heart, false) && panels[1].Save(dir + "/" + files::Star, false) &&
            panels[2].Save(dir + "/" + files::Triangle, false) && panels[3].Save(dir + "/" + files::Circle, false) &&
            CursorCell().Save(dir + "/" + files::Cursor, false) && WellBackground().Save(dir + "/" + files::Well, true) &&
            WindowBackground().Save(dir + "/" + files::Window, true) &&
            ScorePanel(panels).Save(dir + "/" + files::ScorePanel, false) &&
            BorderStrip().Save(dir + "/" + files::Border, false) && CounterBox().Save(dir + "/" + files::CounterBox, false);
  IMG_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}
