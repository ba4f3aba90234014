// How the game's fixed-size picture reaches a window of any size.
#pragma once

#include <SDL.h>

namespace sdl {

// How the picture (video().width x height) reaches the window.
// At scale 1 it is drawn straight into the window; otherwise into a canvas of
// its own size, shown as large as the window (or the screen, fullscreen)
// allows, centred with black bars around: at a whole-number scale with
// nearest sampling, between two whole scales up to the larger with nearest
// sampling and down the rest smoothly, so the pixels stay sharp, and shrunk
// smoothly below scale 1. The window's own size is a whole scale where one
// fits; the player may resize it to any size.
//
// Where a picture of pw x ph lands in an area of aw x ah, centred: the
// largest whole multiple that fits, else the largest size of the same shape.
SDL_Rect FitInside(int pw, int ph, int aw, int ah);
// The same, as large as the area allows: the picture's shape, any size. How
// a window of any size and fullscreen show the picture.
SDL_Rect FillInside(int pw, int ph, int aw, int ah);
// The window size for the picture: the chosen scale, or the largest that
// fits comfortably in the usable area of the display.
SDL_Point WindowSizeFor(int pw, int ph);
// After the window, the picture size or the window's size changed: where the
// picture goes, and the render target it is drawn into.
void ScreenSetUp();
SDL_Texture* PictureTarget();  // the canvas, or nullptr: the window itself
// Copies the canvas onto the window's back buffer, for a frame about to be
// shown: the scaling counts as the frame's work, not as its showing.
void ComposeWindow();
// Shows what was drawn since the last show (composing it first if need be).
void ShowPicture();
// F11 or Alt+Enter toggles fullscreen: true when the event was that key.
bool FullscreenKey(const SDL_Event& e);
bool Fullscreen();
// A point in the window, in picture pixels.
SDL_Point ToPicture(int x, int y);
void CloseScreen();
// Once the settings are read: a scale given to SetWindowScale is this run's,
// and becomes the player's choice, kept for later runs, when it fits the
// screen.
void TakeRequestedScale();
// At start, with fullscreen saved: waits a moment for it to take effect, and
// goes back to the window (not kept) when the display did not follow, as on
// a display without a window manager.
void SettleFullscreen();
// Once a frame, after its events: toggles fullscreen when F11 asked an odd
// number of times, and follows a toggle into fullscreen until the display
// shows it (then the choice is kept) or half a second passes (then the window
// comes back, as SettleFullscreen does). true when the window changed.
bool FollowFullscreen();
// The screen changed under the window (a monitor unplugged, another mode, the
// window moved to another display): the window's size is chosen again, as at
// start, so that it stays on the screen.
void RefitWindow();
// Asks the display, at most once a second, whether the screen changed its
// size without a word from SDL (a new resolution on X11): then refits the
// window as RefitWindow does. true when it did.
bool WatchScreen();
// Both of the above, once a frame: true when either changed the window.
bool ScreenChanged();

}  // namespace sdl
