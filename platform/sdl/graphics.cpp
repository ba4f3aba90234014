// Pictures: loading, stretching, brightness and the colour negative.
#include "graphics.h"

#include <deque>
#include <memory>
#include <vector>

#include "files.h"
#include "frame.h"
#include "handles.h"
#include "picture_decoder.h"
#include "platform/platform.h"
#include "video.h"

namespace sdl {
namespace {

struct Picture {
  bool used = false;  // the handle is taken
  bool dead = false;  // could not be decoded: draws nothing until deleted
  FileId file;
  std::shared_ptr<DecodeJob> job;  // still being decoded
  SDL_Texture* normal = nullptr;
  // RGB inverted, alpha kept: the colour negative as a plain copy, since no
  // blend factor of the renderers we meet computes 255 - source. Made from
  // the picture's own texture on its first use: in play only the panels are
  // drawn negative, and a negative of every background would cost megabytes.
  SDL_Texture* negative = nullptr;
  bool noNegative = false;  // making it failed once: not tried every frame
};

// For the window: the pictures, and the draw state in force (across frames,
// until set again).
struct Pictures {
  std::vector<Picture> pictures;  // handle h lives at index h - 1
  std::deque<Picture> released;
  SDL_Color brightness{255, 255, 255, 255};
  BlendMode blendMode = BlendMode::Normal;
  Uint8 blendParam = 255;
};
Pictures drawing;
// Pictures released lately, newest last. Every new game releases and loads
// the same files again; taking them back from here keeps that within a
// frame and keeps memory flat.
constexpr size_t kReleasedKept = 16;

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
  if (p.dead) ReportFile(p.file.path, d.error.empty() ? std::string("cannot be shown: ") + SDL_GetError() : d.error);
}

Picture* Find(int handle) {
  if (handle <= 0 || handle > static_cast<int>(drawing.pictures.size())) return nullptr;
  Picture& p = drawing.pictures[handle - 1];
  if (!p.used) return nullptr;
  Resolve(p);
  return p.dead ? nullptr : &p;
}

void Release(Picture& p) {
  Resolve(p);
  if (p.normal != nullptr) SDL_DestroyTexture(p.normal);
  if (p.negative != nullptr) SDL_DestroyTexture(p.negative);
  p = Picture{};
}

// The picture's pixels read back through a render target of its size: a
// copy, not a decode, and for a panel a matter of microseconds.
SDL_Surface* ReadBack(SDL_Texture* texture) {
  SDL_Renderer* r = video().renderer;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* before = SDL_GetRenderTarget(r);
  bool ok = target != nullptr && pixels != nullptr && SDL_SetRenderTarget(r, target) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // alpha copied, not blended
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ok = SDL_RenderCopy(r, texture, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, before);
  }
  if (target != nullptr) SDL_DestroyTexture(target);
  if (!ok) {
    SDL_FreeSurface(pixels);
    return nullptr;
  }
  return pixels;
}

SDL_Texture* Negative(Picture& p) {
  if (p.negative != nullptr || p.noNegative) return p.negative;
  SDL_Surface* pixels = ReadBack(p.normal);
  if (pixels != nullptr) {
    InvertColours(pixels);
    p.negative = Upload(pixels);
    SDL_FreeSurface(pixels);
  }
  if (p.negative == nullptr) {
    p.noNegative = true;
    ReportFile(p.file.path, std::string("cannot be drawn negative: ") + SDL_GetError());
  }
  return p.negative;
}

Uint8 Clamp(int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

void ResetDrawState() {
  drawing.brightness = SDL_Color{255, 255, 255, 255};
  drawing.blendMode = BlendMode::Normal;
  drawing.blendParam = 255;
}

void ReleasePictures() {
  for (Picture& p : drawing.pictures) Release(p);
  drawing.pictures.clear();
  for (Picture& p : drawing.released) Release(p);
  drawing.released.clear();
  StopDecoder();
  FrameInvalidate();
}

SDL_Color Brightness() { return drawing.brightness; }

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
    for (auto it = drawing.released.begin(); it != drawing.released.end(); ++it) {
      if (it->file == file) {
        Picture p = std::move(*it);
        drawing.released.erase(it);
        return StoreRecord(drawing.pictures, std::move(p));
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
  return StoreRecord(drawing.pictures, std::move(p));
}

bool FreePicture(int handle) {
  if (handle <= 0 || handle > static_cast<int>(drawing.pictures.size()) || !drawing.pictures[handle - 1].used) return false;
  Picture* p = &drawing.pictures[handle - 1];
  Resolve(*p);
  if (p->dead) {
    *p = Picture{};
    return false;
  }
  if (drawing.released.size() == kReleasedKept) {
    Release(drawing.released.front());
    drawing.released.pop_front();
  }
  drawing.released.push_back(std::move(*p));
  *p = Picture{};
  FrameInvalidate();
  return true;
}

bool DrawPicture(int x1, int y1, int x2, int y2, int handle, bool transparent) {
  Picture* p = Find(handle);
  if (p == nullptr || video().renderer == nullptr) return false;
  if (!FrameCollects()) return true;
  DrawCommand c;
  c.texture = drawing.blendMode == BlendMode::Negative ? Negative(*p) : p->normal;
  if (c.texture == nullptr) return false;
  // x2 and y2 are exclusive; a reversed rectangle draws mirrored.
  c.dst = SDL_Rect{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 - x1 : x1 - x2, y1 < y2 ? y2 - y1 : y1 - y2};
  c.r = drawing.brightness.r;
  c.g = drawing.brightness.g;
  c.b = drawing.brightness.b;
  c.a = drawing.blendMode == BlendMode::Negative ? drawing.blendParam : 255;
  c.blend = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) flip |= SDL_FLIP_HORIZONTAL;
  if (y2 < y1) flip |= SDL_FLIP_VERTICAL;
  c.flip = static_cast<SDL_RendererFlip>(flip);
  FrameAdd(c);
  return true;
}

void SetBrightness(int level) { drawing.brightness = SDL_Color{Clamp(level), Clamp(level), Clamp(level), 255}; }

void SetBlendMode(BlendMode mode, int opacity) {
  drawing.blendMode = mode;
  drawing.blendParam = Clamp(opacity);
}
