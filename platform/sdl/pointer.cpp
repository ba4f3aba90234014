// The pointer. The mouse's left button and the first finger down are one
// pointer, mapped through the window's scale and letterbox to the picture's
// pixels. Fingers are read from the mouse events SDL makes of the first
// finger down (SDL_TOUCH_MOUSEID), in window pixels: SDL's finger events
// come as fractions of the renderer's viewport, which follow the render
// target of the moment, and SDL makes mouse events of one finger only, which
// is what the game wants of a second.
#include "pointer.h"

#include <algorithm>

#include "input.h"
#include "scaling.h"
#include "video.h"

namespace sdl {
namespace {

// The right button, held, repeats what it types as a held key does.
constexpr Uint32 kRepeatDelayMs = 400;
constexpr Uint32 kRepeatEveryMs = 40;

// For the window: the pointer as this frame saw it, and the right button's
// repeat.
struct Pointer {
  PointerInput frame;
  bool down = false;
  int quietLeft = 0, quietRight = 0;  // PointerQuietBetween; empty: every move matters
  bool rightHeld = false;
  Uint32 nextRepeat = 0;  // SDL ticks
  bool wantVisible = true;
};
Pointer pointer;

// A point of the window in the picture, or false when it is outside it; held
// at the picture's edge when `clamp`.
bool InPicture(int wx, int wy, bool clamp, SDL_Point& at) {
  at = ToPicture(wx, wy);
  const Video& v = video();
  const bool inside = at.x >= 0 && at.y >= 0 && at.x < v.width && at.y < v.height;
  at.x = std::clamp(at.x, 0, std::max(0, v.width - 1));
  at.y = std::clamp(at.y, 0, std::max(0, v.height - 1));
  return inside || clamp;
}

void Press(int wx, int wy) {
  SDL_Point at;
  if (!InPicture(wx, wy, false, at)) return;
  PointerInput& p = pointer.frame;
  p.pressed = true;
  p.held = true;
  p.pressX = p.x = at.x;
  p.pressY = p.y = at.y;
  pointer.down = true;
  pointer.quietLeft = pointer.quietRight = 0;
}

void Move(int wx, int wy) {
  SDL_Point at;
  InPicture(wx, wy, true, at);
  pointer.frame.x = at.x;
  pointer.frame.y = at.y;
}

void RightButton(bool held) {
  if (held && !pointer.rightHeld) {
    InputButton(PlayButton::MouseRight);
    pointer.nextRepeat = SDL_GetTicks() + kRepeatDelayMs;
  }
  pointer.rightHeld = held;
}

}  // namespace

bool IsPointerInput(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN) return e.button.button == SDL_BUTTON_LEFT;
  if (e.type != SDL_MOUSEMOTION || !pointer.down) return false;
  // A held drag's moves come several a frame: only one the game would act
  // on starts a frame early, so that the frame is not already spent when the
  // pointer reaches the next column.
  SDL_Point at;
  InPicture(e.motion.x, e.motion.y, true, at);
  return at.x < pointer.quietLeft || at.x >= pointer.quietRight;
}

bool PointerEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      SDL_ShowCursor(SDL_DISABLE);  // the keyboard is in use
      return false;
    case SDL_MOUSEMOTION:
      if (pointer.wantVisible && e.motion.which != SDL_TOUCH_MOUSEID) SDL_ShowCursor(SDL_ENABLE);
      if (pointer.down) Move(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        RightButton(down);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        if (down && !pointer.down) {
          Press(e.button.x, e.button.y);
        } else if (!down && pointer.down) {
          Move(e.button.x, e.button.y);
          pointer.frame.held = pointer.down = false;
          pointer.frame.released = true;
        }
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return true;  // seen as the mouse events SDL makes of them
    default: return false;
  }
}

void PointerNewFrame() {
  pointer.frame.pressed = pointer.frame.released = false;
  if (pointer.rightHeld && static_cast<Sint32>(SDL_GetTicks() - pointer.nextRepeat) >= 0) {
    InputButton(PlayButton::MouseRight);
    pointer.nextRepeat += kRepeatEveryMs;
  }
}

void PointerReleaseAll() {
  pointer.frame = PointerInput{};
  pointer.down = false;
  pointer.rightHeld = false;
}

void WantMousePointer(bool visible) {
  pointer.wantVisible = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void PointerCapture(PointerInput& p) { p = pointer.frame; }

void PointerReplace(const PointerInput& p) { pointer.frame = p; }

}  // namespace sdl

using namespace sdl;

void ReadPointer(PointerInput& p) { p = pointer.frame; }

void PointerQuietBetween(int left, int right) {
  pointer.quietLeft = left;
  pointer.quietRight = right;
}
