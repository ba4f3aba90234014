// Pictures: loading, stretching, brightness and the colour negative.
#include <deque>
#include <memory>
#include <vector>

#include "files.h"
#include "picture_decoder.h"
#include "platform/platform.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

struct Picture {
  bool used = false;  // the handle is taken
  bool dead = false;  // could not be decoded: draws nothing until deleted
  FileId file;
  std::shared_ptr<DecodeJob> job;  // still being decoded
  SDL_Texture* normal = nullptr;
  // RGB inverted, alpha kept: the colour negative as a plain copy, since no
  // blend factor of the renderers we meet computes 255 - source. Its pixels
  // come from the decoder; the texture is made on its first use, and in play
  // only the panels need one.
  SDL_Texture* negative = nullptr;
  SDL_Surface* negativePixels = nullptr;
};

std::vector<Picture> pictures;  // handle h lives at index h - 1
// Pictures released lately, newest last. Every new game releases and loads
// the same files again; taking them back from here keeps that within a
// frame and keeps memory flat.
std::deque<Picture> released;
constexpr size_t kReleasedKept = 16;
SDL_Color brightness{255, 255, 255, 255};
BlendMode blendMode = BlendMode::Normal;
Uint8 blendParam = 255;

SDL_Texture* Upload(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(video().renderer, s);
  if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Takes the decoded pixels of a picture loaded in the background, waiting
// for them if need be, and makes its texture.
void Resolve(Picture& p) {
  if (!p.job) return;
  Decoded d = FinishDecode(*p.job);
  p.job.reset();
  p.normal = d.normal != nullptr ? Upload(d.normal) : nullptr;
  SDL_FreeSurface(d.normal);
  p.dead = p.normal == nullptr;
  if (p.dead) {
    SDL_FreeSurface(d.negative);
    ReportFile(p.file.path, d.error.empty() ? std::string("cannot be shown: ") + SDL_GetError() : d.error);
  } else {
    p.negativePixels = d.negative;
  }
}

Picture* Find(int handle) {
  if (handle <= 0 || handle > static_cast<int>(pictures.size())) return nullptr;
  Picture& p = pictures[handle - 1];
  if (!p.used) return nullptr;
  Resolve(p);
  return p.dead ? nullptr : &p;
}

void Release(Picture& p) {
  Resolve(p);
  if (p.normal != nullptr) SDL_DestroyTexture(p.normal);
  if (p.negative != nullptr) SDL_DestroyTexture(p.negative);
  if (p.negativePixels != nullptr) SDL_FreeSurface(p.negativePixels);
  p = Picture{};
}

SDL_Texture* Negative(Picture& p) {
  if (p.negative == nullptr && p.negativePixels != nullptr) {
    p.negative = Upload(p.negativePixels);
    SDL_FreeSurface(p.negativePixels);
    p.negativePixels = nullptr;
  }
  return p.negative;
}

Uint8 Clamp(int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

void ResetDrawState() {
  brightness = SDL_Color{255, 255, 255, 255};
  blendMode = BlendMode::Normal;
  blendParam = 255;
}

void ReleasePictures() {
  for (Picture& p : pictures) Release(p);
  pictures.clear();
  for (Picture& p : released) Release(p);
  released.clear();
  StopDecoder();
  FrameInvalidate();
}

SDL_Color Brightness() { return brightness; }

}  // namespace sdl

using namespace sdl;

// Decoding runs in the background: the frame that loads a new game goes on,
// and a picture is waited for only when it is first drawn. A file that is
// missing, not a picture or too large fails here; one that turns out
// undecodable later draws nothing.
int LoadPicture(const char* path) {
  if (video().renderer == nullptr || path == nullptr) return -1;
  FileId file;
  if (Identify(path, file)) {
    for (auto it = released.begin(); it != released.end(); ++it) {
      if (it->file == file) {
        Picture p = std::move(*it);
        released.erase(it);
        return StoreRecord(pictures, std::move(p));
      }
    }
  }
  std::string why;
  SDL_RWops* stream = OpenDataFile(path, why);
  if (stream != nullptr) why = CheckPictureHeader(stream);
  if (!why.empty()) {
    if (stream != nullptr) SDL_RWclose(stream);
    ReportFile(path, why);
    return -1;
  }
  Picture p;
  file.path = path;
  p.file = file;
  p.job = StartDecode(stream);
  return StoreRecord(pictures, std::move(p));
}

bool FreePicture(int handle) {
  if (handle <= 0 || handle > static_cast<int>(pictures.size()) || !pictures[handle - 1].used) return false;
  Picture* p = &pictures[handle - 1];
  Resolve(*p);
  if (p->dead) {
    *p = Picture{};
    return false;
  }
  if (released.size() == kReleasedKept) {
    Release(released.front());
    released.pop_front();
  }
  released.push_back(std::move(*p));
  *p = Picture{};
  FrameInvalidate();
  return true;
}

bool DrawPicture(int x1, int y1, int x2, int y2, int handle, bool transparent) {
  Picture* p = Find(handle);
  if (p == nullptr || video().renderer == nullptr) return false;
  DrawCommand c;
  c.texture = blendMode == BlendMode::Negative ? Negative(*p) : p->normal;
  if (c.texture == nullptr) return false;
  // x2 and y2 are exclusive; a reversed rectangle draws mirrored.
  c.dst = SDL_Rect{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 - x1 : x1 - x2, y1 < y2 ? y2 - y1 : y1 - y2};
  c.r = brightness.r;
  c.g = brightness.g;
  c.b = brightness.b;
  c.a = blendMode == BlendMode::Negative ? blendParam : 255;
  c.blend = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) flip |= SDL_FLIP_HORIZONTAL;
  if (y2 < y1) flip |= SDL_FLIP_VERTICAL;
  c.flip = static_cast<SDL_RendererFlip>(flip);
  FrameAdd(c);
  return true;
}

void SetBrightness(int level) { brightness = SDL_Color{Clamp(level), Clamp(level), Clamp(level), 255}; }

void SetBlendMode(BlendMode mode, int opacity) {
  blendMode = mode;
  blendParam = Clamp(opacity);
}
