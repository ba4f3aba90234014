// Pictures: loading, stretching, brightness and the colour negative.
#include <SDL_image.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

// What a file was when it was decoded: a reload of the same, unchanged file
// may take the released picture back instead of decoding it again.
struct FileId {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  long long modified = 0;  // ns
  bool operator==(const FileId& o) const {
    return path == o.path && device == o.device && inode == o.inode && size == o.size && modified == o.modified;
  }
};

bool Identify(const char* path, FileId& id) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  id.path = path;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

struct Picture {
  FileId file;
  SDL_Texture* normal = nullptr;
  // RGB inverted, alpha kept: the colour negative as a plain copy, since no
  // blend factor of the renderers we meet computes 255 - source. Made on its
  // first use; in play only the panels need one.
  SDL_Texture* negative = nullptr;
  SDL_Surface* pixels = nullptr;  // kept for small pictures, to make the negative from
};

constexpr int kKeepPixelsUpTo = 128 * 128;

std::vector<Picture> pictures;  // handle h lives at index h - 1
// Pictures released lately, newest last. Every new game releases and loads
// the same files again; taking them back from here keeps that within a
// frame and keeps memory flat.
std::deque<Picture> released;
constexpr size_t kReleasedKept = 16;
SDL_Color brightness{255, 255, 255, 255};
int blendMode = kBlendNormal;
Uint8 blendParam = 255;

Picture* Find(int handle) {
  if (handle <= 0 || handle > static_cast<int>(pictures.size())) return nullptr;
  Picture& p = pictures[handle - 1];
  return p.normal != nullptr ? &p : nullptr;
}

void Release(Picture& p) {
  if (p.normal != nullptr) SDL_DestroyTexture(p.normal);
  if (p.negative != nullptr) SDL_DestroyTexture(p.negative);
  if (p.pixels != nullptr) SDL_FreeSurface(p.pixels);
  p = Picture{};
}

// Converts to 32-bit ARGB; a picture without alpha (JPEG) gets pure black as
// its transparent colour.
SDL_Surface* ToArgb(SDL_Surface* loaded) {
  if (loaded->format->Amask == 0 && loaded->format->palette == nullptr)
    SDL_SetColorKey(loaded, SDL_TRUE, SDL_MapRGB(loaded->format, 0, 0, 0));
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, loaded->w, loaded->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);  // every pixel is written
  if (SDL_BlitSurface(loaded, nullptr, out, nullptr) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

void Invert(SDL_Surface* s) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] ^= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
}

SDL_Texture* Upload(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(video().renderer, s);
  if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

Uint8 Clamp(int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

void ResetDrawState() {
  brightness = SDL_Color{255, 255, 255, 255};
  blendMode = kBlendNormal;
  blendParam = 255;
}

void ReleasePictures() {
  for (Picture& p : pictures) Release(p);
  pictures.clear();
  for (Picture& p : released) Release(p);
  released.clear();
  FrameInvalidate();
}

SDL_Color Brightness() { return brightness; }

}  // namespace sdl

using namespace sdl;

namespace {

// Writes a decoded picture into 32-bit ARGB pixels at dst. A picture without
// alpha (JPEG) gets pure black as its transparent colour.
bool ConvertInto(SDL_Surface* loaded, Uint8* dst, int pitch) {
  const int w = loaded->w, h = loaded->h;
  if (loaded->format->format == SDL_PIXELFORMAT_RGB24) {
    // The JPEG case, written out: SDL's colour-key blit is several times slower.
    for (int y = 0; y < h; ++y) {
      const Uint8* in = static_cast<const Uint8*>(loaded->pixels) + y * loaded->pitch;
      Uint32* out = reinterpret_cast<Uint32*>(dst + y * pitch);
      for (int x = 0; x < w; ++x, in += 3) {
        const Uint32 rgb = (Uint32{in[0]} << 16) | (Uint32{in[1]} << 8) | in[2];
        out[x] = rgb == 0 ? 0 : 0xFF000000u | rgb;
      }
    }
    return true;
  }
  if (loaded->format->palette == nullptr && loaded->format->Amask != 0)
    return SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch, SDL_PIXELFORMAT_ARGB8888,
                             dst, pitch) == 0;
  SDL_Surface* argb = ToArgb(loaded);  // palettes and other rare layouts
  if (argb == nullptr) return false;
  for (int y = 0; y < h; ++y) std::memcpy(dst + y * pitch, static_cast<Uint8*>(argb->pixels) + y * argb->pitch, w * 4);
  SDL_FreeSurface(argb);
  return true;
}

SDL_Surface* DecodeArgb(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, loaded->w, loaded->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (argb != nullptr && !ConvertInto(loaded, static_cast<Uint8*>(argb->pixels), argb->pitch)) {
    SDL_FreeSurface(argb);
    argb = nullptr;
  }
  SDL_FreeSurface(loaded);
  return argb;
}

// Decodes straight into the texture's own pixels: on this machine every
// fresh large buffer costs milliseconds of page faults, and the first frame
// loads two window-sized pictures.
Picture Decode(const FileId& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.path.c_str());
  if (loaded == nullptr) return p;
  const int w = loaded->w, h = loaded->h;
  SDL_Texture* t = SDL_CreateTexture(video().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = t != nullptr && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = ConvertInto(loaded, static_cast<Uint8*>(pixels), pitch);
    if (ok && w * h <= kKeepPixelsUpTo) {
      p.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (p.pixels != nullptr)
        for (int y = 0; y < h; ++y)
          std::memcpy(static_cast<Uint8*>(p.pixels->pixels) + y * p.pixels->pitch,
                      static_cast<Uint8*>(pixels) + y * pitch, w * 4);
    }
    SDL_UnlockTexture(t);
  }
  SDL_FreeSurface(loaded);
  if (!ok) {
    if (t != nullptr) SDL_DestroyTexture(t);
    if (p.pixels != nullptr) SDL_FreeSurface(p.pixels);
    return Picture{};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  p.file = file;
  p.normal = t;
  return p;
}

SDL_Texture* Negative(Picture& p) {
  if (p.negative != nullptr) return p.negative;
  // A large picture is decoded again: rare, and cheaper than keeping its
  // pixels for the whole game.
  SDL_Surface* src = p.pixels != nullptr ? SDL_DuplicateSurface(p.pixels) : DecodeArgb(p.file.path);
  if (src == nullptr) return nullptr;
  Invert(src);
  p.negative = Upload(src);
  SDL_FreeSurface(src);
  return p.negative;
}

int Store(const Picture& p) {
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].normal == nullptr) {
      pictures[i] = p;
      return static_cast<int>(i) + 1;
    }
  }
  pictures.push_back(p);
  return static_cast<int>(pictures.size());
}

}  // namespace

int LoadGraph(const char* path, int) {
  FileId file;
  if (video().renderer == nullptr || path == nullptr || !Identify(path, file)) return -1;
  for (auto it = released.begin(); it != released.end(); ++it) {
    if (it->file == file) {
      const Picture p = *it;
      released.erase(it);
      return Store(p);
    }
  }
  const Picture p = Decode(file);
  return p.normal != nullptr ? Store(p) : -1;
}

int DeleteGraph(int handle) {
  Picture* p = Find(handle);
  if (p == nullptr) return -1;
  if (released.size() == kReleasedKept) {
    Release(released.front());
    released.pop_front();
  }
  released.push_back(*p);
  *p = Picture{};
  FrameInvalidate();
  return 0;
}

int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int trans) {
  Picture* p = Find(handle);
  if (p == nullptr || video().renderer == nullptr) return -1;
  DrawCommand c;
  c.texture = blendMode == kBlendNegative ? Negative(*p) : p->normal;
  if (c.texture == nullptr) return -1;
  // x2 and y2 are exclusive; a reversed rectangle draws mirrored.
  c.dst = SDL_Rect{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 - x1 : x1 - x2, y1 < y2 ? y2 - y1 : y1 - y2};
  c.r = brightness.r;
  c.g = brightness.g;
  c.b = brightness.b;
  c.a = blendMode == kBlendNegative ? blendParam : 255;
  c.blend = trans != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) flip |= SDL_FLIP_HORIZONTAL;
  if (y2 < y1) flip |= SDL_FLIP_VERTICAL;
  c.flip = static_cast<SDL_RendererFlip>(flip);
  FrameAdd(c);
  return 0;
}

int SetDrawBright(int r, int g, int b) {
  brightness = SDL_Color{Clamp(r), Clamp(g), Clamp(b), 255};
  return 0;
}

int SetDrawBlendMode(int mode, int param) {
  blendMode = mode == kBlendNegative ? kBlendNegative : kBlendNormal;
  blendParam = Clamp(param);
  return 0;
}
