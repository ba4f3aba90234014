// The frame as a list of draw commands. A frame is drawn to the window only
// when it differs from the one on show: most frames of a puzzle game repeat
// the last, and a software GPU pays for every full-screen pass.
#include "frame.h"

#include <cstring>
#include <vector>

#include "pacing.h"
#include "platform/platform.h"
#include "video.h"

namespace sdl {
namespace {

// For the window: the frame being composed and the one on show.
struct Frames {
  std::vector<DrawCommand> composing;  // since the last BeginFrame
  std::vector<DrawCommand> shown;      // on the window now
  bool stale = true;    // textures were released: `shown` may name them
  bool repaint = true;  // the window must be redrawn regardless
};
Frames frames;

void Render(const std::vector<DrawCommand>& list) {
  SDL_Renderer* r = video().renderer;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const DrawCommand& c : list) {
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    SDL_RenderCopyEx(r, c.texture, nullptr, &c.dst, 0.0, nullptr, c.flip);
  }
}

}  // namespace

bool DrawCommand::operator==(const DrawCommand& o) const {
  return texture == o.texture && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
         r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend && flip == o.flip;
}

void FrameBegin() { frames.composing.clear(); }

bool FrameCollects() { return Pace().Shows(); }

void FrameAdd(const DrawCommand& command) { frames.composing.push_back(command); }

bool FrameDraw(bool overlay) {
  const bool changed = frames.stale || frames.repaint || frames.composing != frames.shown || overlay;
  if (changed) Render(frames.composing);
  frames.stale = false;
  frames.repaint = false;
  frames.shown.swap(frames.composing);
  frames.composing.clear();
  return changed;
}

void RenderShownFrame() {
  if (frames.stale) frames.shown.clear();  // may name released textures
  Render(frames.shown);
}

void FrameInvalidate() {
  frames.stale = true;
}

void FrameRepaint() { frames.repaint = true; }

void FrameForget() {
  frames.composing.clear();
  frames.shown.clear();
  frames.stale = true;
  frames.repaint = true;
}

bool ReadComposedFrame(std::vector<Uint32>& pixels) {
  Video& v = video();
  SDL_Texture* target =
      SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, v.width, v.height);
  if (target == nullptr) return false;
  SDL_Texture* before = SDL_GetRenderTarget(v.renderer);
  SDL_SetRenderTarget(v.renderer, target);
  Render(frames.composing);
  pixels.assign(static_cast<size_t>(v.width) * v.height, 0);
  const bool ok = SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       v.width * 4) == 0;
  SDL_SetRenderTarget(v.renderer, before);
  SDL_DestroyTexture(target);
  return ok;
}

}  // namespace sdl
