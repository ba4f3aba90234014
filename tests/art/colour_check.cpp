// The panels read at a glance: measured on the shipped pictures, the colour
// negative of every panel (how a tagged panel is drawn) is far from all four
// normal panels, and the four stay apart from each other, also as seen with
// deuteranopia and protanopia (the symbols carry the kind as well).
//   colour_check DAT_PICTURES_DIR     prints the distances; exit 1 if too close
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rgb = std::array<double, 3>;  // 0..255, sRGB
using Lab = std::array<double, 3>;

// Thresholds in CIEDE2000 units: about 2 is a just noticeable difference.
constexpr double kNegativeApart = 30;  // a tagged panel against any normal one
constexpr double kKindsApart = 20;     // normal panels against each other
constexpr double kKindsApartCvd = 8;   // the same, with a colour-vision deficiency

double Linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encoded(double c) {
  c = std::fmin(1, std::fmax(0, c));
  return 255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

Lab ToLab(const Rgb& rgb) {
  const double r = Linear(rgb[0]), g = Linear(rgb[1]), b = Linear(rgb[2]);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Rad(double deg) { return deg * M_PI / 180; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double DeltaE2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]), cb = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(std::pow(cb, 7) / (std::pow(cb, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
  const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
  auto hue = [](double b, double a) {
    const double h = std::atan2(b, a) * 180 / M_PI;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
  double dh = 0;
  if (c1p * c2p != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
  const double dL = q[0] - p[0], dC = c2p - c1p, dH = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2));
  const double lb = (p[0] + q[0]) / 2, cbp = (c1p + c2p) / 2;
  double hb = h1 + h2;
  if (c1p * c2p != 0) hb = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
  const double t = 1 - 0.17 * std::cos(Rad(hb - 30)) + 0.24 * std::cos(Rad(2 * hb)) + 0.32 * std::cos(Rad(3 * hb + 6)) -
                   0.20 * std::cos(Rad(4 * hb - 63));
  const double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cbp, 7) / (std::pow(cbp, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lb - 50, 2) / std::sqrt(20 + std::pow(lb - 50, 2));
  const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
  const double rt = -std::sin(Rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};

Rgb Simulate(const Rgb& c, const Matrix& m) {
  const double l[3] = {Linear(c[0]), Linear(c[1]), Linear(c[2])};
  Rgb out{};
  for (int i = 0; i < 3; ++i) out[i] = Encoded(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
  return out;
}

// The colour a panel is seen as: its tile, the middle value of its opaque
// pixels by lightness (the tile's gradient covers most of them; the symbol and
// the bevel's rims are the darkest and lightest few).
bool TileColour(const std::string& path, Rgb& colour) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return false;
  std::vector<std::pair<double, Rgb>> pixels;  // by lightness
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[3] < 128) continue;
      const Rgb c{double(p[0]), double(p[1]), double(p[2])};
      pixels.push_back({ToLab(c)[0], c});
    }
  }
  SDL_FreeSurface(s);
  if (pixels.empty()) return false;
  std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The mean of the middle half: the tile, without symbol and rims.
  double sum[3] = {};
  const size_t from = pixels.size() / 4, to = pixels.size() * 3 / 4;
  for (size_t i = from; i < to; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += pixels[i].second[c];
  for (int c = 0; c < 3; ++c) colour[c] = sum[c] / double(to - from);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: colour_check DAT_PICTURES_DIR\n");
    return 2;
  }
  const char* names[4] = {"heart", "star", "tryangle", "cercle"};
  Rgb normal[4], negative[4];
  for (int k = 0; k < 4; ++k) {
    if (!TileColour(std::string(argv[1]) + "/" + names[k] + ".png", normal[k])) {
      std::fprintf(stderr, "colour_check: cannot read %s.png\n", names[k]);
      return 1;
    }
    for (int i = 0; i < 3; ++i) negative[k][i] = 255 - normal[k][i];
  }
  bool ok = true;
  double worstNegative = 1e9, worstKinds = 1e9, worstDeut = 1e9, worstProt = 1e9;
  for (int k = 0; k < 4; ++k) {
    std::printf("%-9s tile %3.0f %3.0f %3.0f  negative against heart/star/triangle/circle:", names[k], normal[k][0],
                normal[k][1], normal[k][2]);
    for (int j = 0; j < 4; ++j) {
      const double d = DeltaE2000(ToLab(negative[k]), ToLab(normal[j]));
      worstNegative = std::fmin(worstNegative, d);
      std::printf(" %5.1f", d);
    }
    std::printf("\n");
    for (int j = k + 1; j < 4; ++j) {
      worstKinds = std::fmin(worstKinds, DeltaE2000(ToLab(normal[k]), ToLab(normal[j])));
      worstDeut = std::fmin(worstDeut, DeltaE2000(ToLab(Simulate(normal[k], kDeuteranopia)),
                                                  ToLab(Simulate(normal[j], kDeuteranopia))));
      worstProt = std::fmin(worstProt, DeltaE2000(ToLab(Simulate(normal[k], kProtanopia)),
                                                  ToLab(Simulate(normal[j], kProtanopia))));
    }
  }
  const struct {
    const char* what;
    double value, least;
  } checks[] = {{"closest negative to a normal panel", worstNegative, kNegativeApart},
                {"closest two normal panels", worstKinds, kKindsApart},
                {"closest two, deuteranopia", worstDeut, kKindsApartCvd},
                {"closest two, protanopia", worstProt, kKindsApartCvd}};
  for (const auto& c : checks) {
    const bool pass = c.value >= c.least;
    ok = ok && pass;
    std::printf("%-36s %5.1f (at least %.0f)%s\n", c.what, c.value, c.least, pass ? "" : "  TOO CLOSE");
  }
  return ok ? 0 : 1;
}
