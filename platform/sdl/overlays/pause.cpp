#include "overlays/pause.h"

#include "frame.h"
#include "overlays/shapes.h"
#include "platform/platform.h"
#include "scaling.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr int kPauseFontSize = 40;
SDL_Rect focus{0, 0, 0, 0};  // SetFocusArea's; empty: the whole picture

}  // namespace

void ShowPaused() {
  Video& v = video();
  if (v.renderer == nullptr) return;
  RenderShownFrame();
  const SDL_Rect all{0, 0, v.width, v.height};
  Fill(all, 0, 0, 0, 150);
  const int savedSize = FontSize();
  const bool savedBold = Bold();
  SetFontSizeRaw(kPauseFontSize);
  SetBold(true);
  // Where the eye is during play: the game says where that is.
  const SDL_Rect area = focus.w > 0 ? focus : all;
  const int w = TextWidth("PAUSE");
  AddText(area.x + (area.w - w) / 2, area.y + (area.h - kPauseFontSize) / 2, "PAUSE", SDL_Color{255, 255, 255, 255},
          true);
  SetFontSizeRaw(savedSize);
  SetBold(savedBold);
  ShowPicture();
  FrameRepaint();  // the next frame draws the game again in full
}

SDL_Rect FocusArea() { return focus; }

}  // namespace sdl

void SetFocusArea(int x, int y, int width, int height) { sdl::focus = SDL_Rect{x, y, width, height}; }
