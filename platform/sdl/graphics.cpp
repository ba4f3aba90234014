// Pictures: loading, stretching, brightness and the colour negative.
#include <SDL_image.h>
#include <sys/stat.h>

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
  // blend factor of the renderers we meet computes 255 - source.
  SDL_Texture* negative = nullptr;
};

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

Picture Decode(const FileId& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.path.c_str());
  if (loaded == nullptr) return p;
  SDL_Surface* argb = ToArgb(loaded);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return p;
  p.file = file;
  p.normal = Upload(argb);
  Invert(argb);
  p.negative = Upload(argb);
  SDL_FreeSurface(argb);
  if (p.normal == nullptr || p.negative == nullptr) Release(p);
  return p;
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
  c.texture = blendMode == kBlendNegative ? p->negative : p->normal;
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
