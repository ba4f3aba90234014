// How the game's fixed-size picture reaches a window of any size: a window
// gets a whole-number scale where one fits, a screen too small for it gets the
// picture shrunk smoothly; the picture fills a resized window or the screen,
// kept sharp, with black bars around.
#include "scaling.h"

#include <algorithm>

#include "files.h"
#include "frame.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "pointer.h"
#include "settings.h"
#include "video.h"

namespace sdl {
namespace {

// The usable area counts panels but not the window's own title bar and frame.
constexpr int kDecorations = 40;

// For the process: the scale asked for; for the window: where the picture
// goes in it.
struct Screen {
  int requestedScale = -1;  // from the command line; -1: as the settings say
  int forcedScale = -1;     // this run's scale from the command line, kept or not
  bool saidNoFit = false;   // the saved scale's misfit is said once
  SDL_Texture* canvas = nullptr;  // the picture, when it is not drawn straight into the window
  // The picture at the whole scale just above the placed size, which is
  // shrunk smoothly from it: sharp pixels at any size. Null when the
  // placed size is a whole scale or below the picture's own.
  SDL_Texture* sharp = nullptr;
  SDL_Rect placed{0, 0, kDefaultWidth, kDefaultHeight};  // where it lands in the window
  bool composed = false;  // the canvas is on the window's back buffer, not yet shown
  int screenWidth = 0, screenHeight = 0;  // as the display server last said; 0: not asked yet
  Uint64 screenAskedAt = 0;               // SDL's ticks
  bool toggleAsked = false;    // F11 pressed an odd number of times since the last toggle
  Uint64 settleUntil = 0;      // SDL's ticks: fullscreen asked for, not yet seen; 0: nothing waits
};
Screen screen;

// How long a window manager may take to make the window fullscreen.
constexpr Uint64 kSettleMs = 500;

void DropSharp() {
  if (screen.sharp == nullptr) return;
  SDL_DestroyTexture(screen.sharp);
  screen.sharp = nullptr;
}

void DropCanvas() {
  DropSharp();
  if (screen.canvas == nullptr) return;
  SDL_SetRenderTarget(video().renderer, nullptr);
  SDL_DestroyTexture(screen.canvas);
  screen.canvas = nullptr;
}

// Whether the window has become fullscreen as asked: the screen's size, as
// SDL or the display server knows it; w, h are the window's real size.
bool FullscreenTookEffect(int& w, int& h) {
  SDL_Window* window = video().window;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) != 0) return true;
  // SDL learns the desktop's size once, at start; after a change of
  // resolution the display server's own word is the one that counts.
  int sw = 0, sh = 0;
  if (!os::ScreenSize(window, sw, sh)) sw = sh = -1;
  return !os::NativeWindowSize(window, w, h) || (w == mode.w && h == mode.h) || (w == sw && h == sh);
}

void GiveUpFullscreen(int w, int h) {
  Say("fullscreen did not take effect on this display (no window manager?); staying in a window");
  SDL_Window* window = video().window;
  SDL_SetWindowFullscreen(window, 0);
  // SDL still thinks it the size it asked for: told the real one, it
  // makes the window's pixels that size again.
  SDL_SetWindowSize(window, w, h);
  PlayerSettings().fullscreen = false;
}

// The choice is kept once it is known whether it took effect.
void SettleEnded() {
  screen.settleUntil = 0;
  KeepPlayerSettings("the fullscreen choice");
  ScreenSetUp();
}

void ToggleFullscreen() {
  Settings& settings = PlayerSettings();
  settings.fullscreen = !Fullscreen();
  if (SDL_SetWindowFullscreen(video().window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Say(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
    settings.fullscreen = Fullscreen();
  }
  ScreenSetUp();  // some drivers resize at once, without an event
  // Looked at again each frame (FollowFullscreen) rather than waited for
  // here: the game and its keys go on meanwhile.
  int w = 0, h = 0;
  if (settings.fullscreen && !FullscreenTookEffect(w, h))
    screen.settleUntil = std::max<Uint64>(1, SDL_GetTicks64() + kSettleMs);
  else
    SettleEnded();
}

// The usable area of the window's display (the first before there is a
// window), within the screen as it is now.
bool UsableArea(SDL_Rect& usable) {
  SDL_Window* window = video().window;
  const int display = window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return false;
  int w = 0, h = 0;
  if (window != nullptr && os::ScreenSize(window, w, h)) {
    const SDL_Rect now{0, 0, w, h};
    if (!SDL_IntersectRect(&usable, &now, &usable)) usable = now;
  }
  return true;
}

// The same, less the title bar: the room for the window's picture.
bool Usable(SDL_Rect& usable) {
  if (!UsableArea(usable)) return false;
  usable.h -= kDecorations;
  return true;
}

bool Fits(int scale, int pw, int ph) {
  SDL_Rect usable;
  return !Usable(usable) || (pw * scale <= usable.w && ph * scale <= usable.h);
}

// The part of a window of w x h pixels that lies on the screen, in the
// window's own coordinates; false when that is all of it, or not known.
bool VisiblePart(int w, int h, SDL_Rect& seen) {
  int sw = 0, sh = 0, x = 0, y = 0;
  if (!os::ScreenSize(video().window, sw, sh)) return false;
  SDL_GetWindowPosition(video().window, &x, &y);
  const SDL_Rect window{x, y, w, h}, all{0, 0, sw, sh};
  if (!SDL_IntersectRect(&window, &all, &seen) || (seen.w == w && seen.h == h)) return false;
  seen.x -= x;
  seen.y -= y;
  return true;
}

}  // namespace

void SettleFullscreen() {
  if (!PlayerSettings().fullscreen || video().window == nullptr) return;
  int w = 0, h = 0;
  for (int i = 0; i < 50; ++i) {  // a window manager answers within a few frames
    if (FullscreenTookEffect(w, h)) return;
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  GiveUpFullscreen(w, h);
}

bool FollowFullscreen() {
  if (video().window == nullptr) return false;
  bool changed = false;
  if (screen.settleUntil != 0) {
    int w = 0, h = 0;
    if (!FullscreenTookEffect(w, h)) {
      if (SDL_GetTicks64() < screen.settleUntil) return false;  // a toggle asked meanwhile waits
      GiveUpFullscreen(w, h);
    }
    SettleEnded();
    changed = true;
  }
  if (screen.toggleAsked) {
    screen.toggleAsked = false;
    ToggleFullscreen();
    changed = true;
  }
  return changed;
}

bool Fullscreen() {
  return video().window != nullptr && (SDL_GetWindowFlags(video().window) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Rect FillInside(int pw, int ph, int aw, int ah) {
  if (pw <= 0 || ph <= 0) return SDL_Rect{0, 0, 0, 0};
  int w = std::max(1, aw), h = std::max(1, ah);
  // The side that runs short sets the size; the other keeps the shape.
  if (static_cast<long long>(w) * ph <= static_cast<long long>(h) * pw)
    h = std::max(1, static_cast<int>(static_cast<long long>(w) * ph / pw));
  else
    w = std::max(1, static_cast<int>(static_cast<long long>(h) * pw / ph));
  return SDL_Rect{(aw - w) / 2, (ah - h) / 2, w, h};
}

SDL_Rect FitInside(int pw, int ph, int aw, int ah) {
  if (pw <= 0 || ph <= 0) return SDL_Rect{0, 0, 0, 0};
  int w = pw, h = ph;
  const int whole = std::min(aw / pw, ah / ph);
  if (whole >= 1) {
    w = pw * whole;
    h = ph * whole;
  } else if (aw > 0 && ah > 0) {
    return FillInside(pw, ph, aw, ah);  // shrunk, the shape kept
  }
  return SDL_Rect{(aw - w) / 2, (ah - h) / 2, w, h};
}

SDL_Point WindowSizeFor(int pw, int ph) {
  if (os::PageScalesWindow()) return SDL_Point{pw, ph};
  const int scale = screen.forcedScale >= 0 ? screen.forcedScale : PlayerSettings().scale;
  // A forced scale is the player's, fitting or not; a saved one was chosen
  // on some screen, maybe not this one, and is used only where it fits.
  if (scale > 0 && (screen.forcedScale > 0 || Fits(scale, pw, ph))) return SDL_Point{pw * scale, ph * scale};
  if (scale > 0 && !screen.saidNoFit) {
    Say("the saved scale " + std::to_string(scale) + " does not fit this screen; fitting the window to it instead");
    screen.saidNoFit = true;
  }
  SDL_Rect usable;
  if (!Usable(usable)) return SDL_Point{pw, ph};
  const SDL_Rect fit = FitInside(pw, ph, usable.w, usable.h);
  return SDL_Point{fit.w, fit.h};
}

void ScreenSetUp() {
  Video& v = video();
  if (v.renderer == nullptr) return;
  int w = v.width, h = v.height;
  SDL_SetRenderTarget(v.renderer, nullptr);  // else the size asked is the canvas's
  if (SDL_GetRendererOutputSize(v.renderer, &w, &h) != 0) {
    w = v.width;
    h = v.height;
  }
  const SDL_Rect was = screen.placed;
  screen.placed = FillInside(v.width, v.height, w, h);
  SDL_Rect seen;
  if (Fullscreen() && VisiblePart(w, h, seen)) {
    // A window manager that missed a change of resolution makes the window
    // the old screen's size: the picture goes where the screen shows it.
    screen.placed = FillInside(v.width, v.height, seen.w, seen.h);
    screen.placed.x += seen.x;
    screen.placed.y += seen.y;
  }
  // A pointer held across a new placing would land on another panel: the
  // window's pixels now mean other places in the picture.
  if (!SDL_RectEquals(&was, &screen.placed)) PointerReleaseAll();
  screen.composed = false;
  FrameRepaint();
  if (w == v.width && h == v.height) {
    DropCanvas();  // scale 1: no copy at all
    return;
  }
  int cw = 0, ch = 0;
  if (screen.canvas != nullptr && (SDL_QueryTexture(screen.canvas, nullptr, nullptr, &cw, &ch) != 0 || cw != v.width || ch != v.height))
    DropCanvas();
  if (screen.canvas == nullptr) {
    screen.canvas = SDL_CreateTexture(v.renderer, SDL_GetWindowPixelFormat(v.window), SDL_TEXTUREACCESS_TARGET, v.width,
                               v.height);
    if (screen.canvas == nullptr) {
      // Drawn unscaled in the window's corner: smaller, never wrong.
      Say(std::string("cannot scale the picture: ") + SDL_GetError());
      screen.placed = SDL_Rect{0, 0, v.width, v.height};
      return;
    }
  }
  // Larger than the picture but no whole scale of it: up by a whole number
  // with nearest sampling, then down the rest smoothly.
  const int whole = (screen.placed.w + v.width - 1) / v.width;
  const bool between = screen.placed.w > v.width && screen.placed.w != v.width * whole;
  int sw = 0, sh = 0;
  if (screen.sharp != nullptr &&
      (!between || SDL_QueryTexture(screen.sharp, nullptr, nullptr, &sw, &sh) != 0 || sw != v.width * whole))
    DropSharp();
  if (between && screen.sharp == nullptr) {
    screen.sharp = SDL_CreateTexture(v.renderer, SDL_GetWindowPixelFormat(v.window), SDL_TEXTUREACCESS_TARGET,
                                     v.width * whole, v.height * whole);
    // Without it the picture is still shown, only less sharp.
    if (screen.sharp != nullptr) {
      SDL_SetTextureScaleMode(screen.sharp, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(screen.sharp, SDL_BLENDMODE_NONE);
    }
  }
  SDL_SetTextureScaleMode(screen.canvas, screen.placed.w < v.width || (between && screen.sharp == nullptr)
                                             ? SDL_ScaleModeLinear
                                             : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(screen.canvas, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(v.renderer, screen.canvas);
}

SDL_Texture* PictureTarget() { return screen.canvas; }

void ComposeWindow() {
  SDL_Renderer* r = video().renderer;
  if (r == nullptr || screen.canvas == nullptr || screen.composed) return;
  SDL_SetRenderTarget(r, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  if (screen.placed.x > 0 || screen.placed.y > 0 || screen.placed.w < w || screen.placed.h < h) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  if (screen.sharp != nullptr) {
    SDL_SetRenderTarget(r, screen.sharp);
    SDL_RenderCopy(r, screen.canvas, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, screen.sharp, nullptr, &screen.placed);
  } else {
    SDL_RenderCopy(r, screen.canvas, nullptr, &screen.placed);
  }
  SDL_RenderFlush(r);  // the copy is done now, not at the present
  screen.composed = true;
}

void ShowPicture() {
  SDL_Renderer* r = video().renderer;
  if (r == nullptr) return;
  ComposeWindow();
  SDL_RenderPresent(r);
  if (screen.canvas != nullptr) SDL_SetRenderTarget(r, screen.canvas);
  screen.composed = false;
  os::YieldAfterPresent();
}

bool FullscreenKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || video().window == nullptr) return false;
  const SDL_Keycode key = e.key.keysym.sym;
  const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
  // Acted on once the frame's events are in: presses that queued up while
  // the game waited merge, two of them into none.
  if (e.key.repeat == 0) screen.toggleAsked = !screen.toggleAsked;
  return true;
}

SDL_Point ToPicture(int x, int y) {
  const Video& v = video();
  if (screen.canvas == nullptr || screen.placed.w <= 0 || screen.placed.h <= 0) return SDL_Point{x, y};
  // Floor division: a point left of or above the picture stays outside it.
  auto map = [](int at, int from, int size, int to) {
    const long long d = static_cast<long long>(at - from) * to;
    return static_cast<int>(d >= 0 ? d / size : (d - size + 1) / size);
  };
  return SDL_Point{map(x, screen.placed.x, screen.placed.w, v.width), map(y, screen.placed.y, screen.placed.h, v.height)};
}

void RefitWindow() {
  Video& v = video();
  if (v.window == nullptr || Fullscreen()) return;  // fullscreen follows the display by itself
  const SDL_Point size = WindowSizeFor(v.width, v.height);
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(v.window, &w, &h);
  SDL_GetWindowPosition(v.window, &x, &y);
  SDL_Rect area;
  const bool known = UsableArea(area);
  const SDL_Rect at{x, y, w, h};
  SDL_Rect onScreen;
  const bool inside = !known || (SDL_IntersectRect(&at, &area, &onScreen) && onScreen.w == w && onScreen.h == h);
  if (w == size.x && h == size.y && inside) return;
  // The window moves under a held pointer, whose next motion would be read
  // against the new place before the new size is known: the drag ends now.
  PointerReleaseAll();
  if (w != size.x || h != size.y) SDL_SetWindowSize(v.window, size.x, size.y);
  if (known) {
    // Centred in the area as it is now: SDL's own centring uses the size the
    // screen had at start.
    const int top = std::min(kDecorations, std::max(0, area.h - size.y));
    SDL_SetWindowPosition(v.window, area.x + (area.w - size.x) / 2,
                          area.y + top + std::max(0, area.h - top - size.y) / 2);
  } else {
    SDL_SetWindowPosition(v.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  ScreenSetUp();
}

bool WatchScreen() {
  Video& v = video();
  if (v.window == nullptr) return false;
  const Uint64 now = SDL_GetTicks64();
  if (screen.screenAskedAt != 0 && now - screen.screenAskedAt < 1000) return false;
  screen.screenAskedAt = now;
  int w = 0, h = 0;
  if (!os::ScreenSize(v.window, w, h)) return false;
  const bool changed = screen.screenWidth != 0 && (w != screen.screenWidth || h != screen.screenHeight);
  screen.screenWidth = w;
  screen.screenHeight = h;
  if (changed) RefitWindow();
  return changed;
}

bool ScreenChanged() {
  const bool toggled = FollowFullscreen();
  return WatchScreen() || toggled;
}

void CloseScreen() {
  DropCanvas();
  screen.placed = SDL_Rect{0, 0, video().width, video().height};
}

void TakeRequestedScale() {
  const int scale = screen.requestedScale;
  screen.requestedScale = -1;  // asked for once, then kept in the settings
  if (scale < 0) return;
  screen.forcedScale = scale;
  if (scale > 0 && !Fits(scale, video().width, video().height)) {
    // Kept, it would make every later start unplayable on this screen.
    Say("scale " + std::to_string(scale) + " is larger than this screen: used this time, not kept");
    return;
  }
  if (scale == PlayerSettings().scale) return;
  PlayerSettings().scale = scale;
  KeepPlayerSettings("the window scale");
}

}  // namespace sdl

void SetWindowScale(int scale) { sdl::screen.requestedScale = scale >= 0 && scale <= kMaxWindowScale ? scale : -1; }
