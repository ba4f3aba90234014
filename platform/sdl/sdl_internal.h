// State shared by the SDL implementation's files. Not part of the platform
// interface: the game sees only platform/platform.h.
#pragma once

#include <SDL.h>

#include <bitset>
#include <utility>
#include <vector>

#include "platform/journal/journal.h"

namespace sdl {

constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 640;

// Puts a record into the first free slot (used false) of a handle table,
// growing it only when none is free, and returns its handle: index + 1.
// Handles stay small and bounded over any number of new games.
template <typename Record>
int StoreRecord(std::vector<Record>& table, Record&& record) {
  record.used = true;
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i].used) {
      table[i] = std::move(record);
      return static_cast<int>(i) + 1;
    }
  }
  table.push_back(std::move(record));
  return static_cast<int>(table.size());
}

struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool closed = false;  // the window was closed or a quit request arrived
};
Video& video();

// frame.cpp: the frame being composed, and the one on show.
struct DrawCommand {
  SDL_Texture* texture;
  SDL_Rect dst;
  Uint8 r, g, b, a;  // colour and alpha modulation
  SDL_BlendMode blend;
  SDL_RendererFlip flip;
  bool operator==(const DrawCommand& other) const;
};
void FrameBegin();  // BeginFrame: an empty black frame
void FrameAdd(const DrawCommand& command);
// Draws the composed frame into the window's back buffer, unless it equals
// the one already on show (and no overlay changed): true when there is
// something new to present.
bool FrameDraw();
// Draws the frame on show to the current render target (the question draws
// over it).
void RenderShownFrame();
// Textures were released: the frame on show may name them, and the window
// must be redrawn at the next show.
void FrameInvalidate();
// The window must be redrawn at the next show (exposed, resized, drawn over).
void FrameRepaint();
void FrameForget();  // shutdown: drop both lists
// Renders the frame being composed offscreen and reads it back, ARGB8888,
// width x height. For tests of the drawing.
bool ReadComposedFrame(std::vector<Uint32>& pixels);

// scaling.cpp: how the picture (video().width x height) reaches the window.
// At scale 1 it is drawn straight into the window; otherwise into a canvas of
// its own size, shown at a whole-number scale with nearest sampling, or
// shrunk to fit with smooth sampling where scale 1 does not fit. Fullscreen
// centres it, with black bars around.
//
// Where a picture of pw x ph lands in an area of aw x ah, centred: the
// largest whole multiple that fits, else the largest size of the same shape.
SDL_Rect FitInside(int pw, int ph, int aw, int ah);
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
// After fullscreen was asked for: waits a moment for it to take effect, and
// goes back to the window (not kept) when the display did not follow, as on
// a display without a window manager.
void SettleFullscreen();
// The screen changed under the window (a monitor unplugged, another mode, the
// window moved to another display): the window's size is chosen again, as at
// start, so that it stays on the screen.
void RefitWindow();

// graphics.cpp
void ResetDrawState();
void ReleasePictures();
SDL_Color Brightness();  // the current SetBrightness factors, 0..255 each

// text.cpp
void FindFont();  // starts looking the gothic face up, in the background
bool OpenFont();  // waits for the face; false when there is none
void CloseFont();
bool FontShowsJapanese();  // after OpenFont

// dialog.cpp: the last frame dimmed, with "PAUSE" over the focus area.
void ShowPaused();

// text.cpp, for the frame and the overlays
void TextNewFrame();  // BeginFrame: lets the text cache evict
// Adds text at the current font settings to the frame, multiplied by the
// SetBrightness factors; direct text is drawn at once, as given, outside the
// frame (the question's own). Returns the width in pixels.
int AddText(int x, int y, const char* text, SDL_Color colour, bool direct = false);
int TextWidth(const char* text);
int FontSize();
void SetFontSizeRaw(int size);
void SetBold(bool bold);
bool Bold();

// sound.cpp
// Starts bringing the audio device up, on a thread of its own.
void OpenAudio();
// Once the device is up (or known to be missing), decodes the sounds loaded
// meanwhile and starts the plays asked for. wait: block until then.
void SettleAudio(bool wait);
void CloseAudio();
// The player's pause: every sound and the music hold where they are.
void PauseAudio(bool pause);
bool AudioPaused();
// Every sound and the music at this percentage of their level.
void SetAudioVolume(int percent);

// volume.cpp: the master volume, stepped with - and =, muted with M, shown
// briefly over the window and kept in the settings file.
void ApplyVolume();  // the level in the settings, to the sound
void HideVolume();   // the window closes: no overlay left for the next
bool VolumeKey(const SDL_Event& e);  // true when it was a volume key
void StepVolume(int steps);          // up or down by 10 % a step, unmuted
bool VolumeShown();                  // the overlay is up (or just went)
void DrawVolume();                   // draws it over the frame

// input.cpp
// Feeds one event to the key state and the typed-character buffer.
void InputEvent(const SDL_Event& event);
// Starts a new frame's key sample: key-downs latched last frame are dropped.
void InputNewFrame();
// Forgets every key (the window lost focus).
void InputReleaseAll();
// A gamepad holds or lets go of a key, and types a character.
void InputHold(int code, bool held);
void InputType(int c);

// gamepad.cpp: pads picked up and dropped as they come and go. Their d-pad
// and left stick hold the arrow keys, south types "a", west and the
// shoulders type "q", start pauses, the triggers step the volume.
enum class PadAction { Nothing, TogglePause, VolumeDown, VolumeUp };
void OpenGamepads();
void CloseGamepads();
// Feeds a pad event to the key state; true when it was a pad event.
bool GamepadEvent(const SDL_Event& e, PadAction& action);
// In the question: -1 none, 0 move the focus, 1 answer the focused button,
// 2 answer No.
int GamepadAnswer(const SDL_Event& e);
// The platform key code for an SDL scancode, 0 when it has none.
int KeyCodeFor(SDL_Scancode scancode);

// system.cpp
// Waits for the next refresh slot: one redraw of the question per interval.
void PaceFrame();
// The window was closed, or a quit signal arrived (which closes it).
bool QuitRequested();

// replay.cpp: the run being recorded, or the recording being played back.
journal::Session& Journal();
journal::Recorder& Recording();
journal::Player& Playback();
// Once the platform has opened: the recording asked for by RecordTo begins
// (the file beside the target is created). false, after a line on stderr,
// when it cannot.
bool StartRecording();
// After each frame written: a failed write is said on stderr, once.
void RecordingWritten();
// At the end: the recording is put in place.
void FinishRecording();

// input.cpp, for replays: the frame's key state and typed characters.
void InputCapture(journal::KeyState& keys, std::vector<int>& chars);
void InputReplace(const journal::KeyState& keys, const std::vector<int>& chars);


}  // namespace sdl
