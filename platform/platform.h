// The platform the game stands on: window, frames, pictures, text, sound,
// keys and typed characters, the wall clock, randomness and the yes/no question.
//
// The game links against exactly one implementation: platform/sdl/ for the real
// program, tests/scripted/ for tests. Each declaration states what the game
// relies on; anything not stated is the implementation's choice.
//
// All calls are made from the game's one thread.
#pragma once

#include <cstdint>

// The program's name: its command, its data and lock folders, the prefix of
// its messages.
constexpr const char kProgramName[] = "kururira";

// ---------------------------------------------------------------------------
// Start, window and end
// ---------------------------------------------------------------------------

// Before DxLib_Init: run in a window (1) rather than full screen. Always 0.
int ChangeWindowMode(int windowed);

// Before DxLib_Init: the window title, UTF-8. Always 0.
int SetMainWindowText(const char* title);

// Creates the window and the graphics, sound and input devices.
// -1 when there is no display, when the platform cannot start, or when another
// copy of the program is already running; 0 on success. No audio device is not
// a failure: the game then runs silent.
int DxLib_Init();

// Draw target: -2 is the back buffer. 0 on success.
int SetDrawScreen(int target);

// The drawing area, width x height pixels, centred, fixed size. Depth and
// refresh rate are requests. Resets brightness and blend mode to defaults.
// 0 when the mode took.
int SetGraphMode(int width, int height, int colourBits, int refreshRate);

// 1: the mouse pointer stays visible over the window.
int SetMouseDispFlag(int visible);

// Handles pending window events. -1 once the window has been closed or a quit
// request arrived, else 0. While the window is inactive (focus lost or
// minimised) it does not return until the window is active again; keys
// pressed meanwhile are not seen. The clock keeps running.
int ProcessMessage();

// Clears the whole back buffer to black. 0 on success.
int ClearDrawScreen();

// Shows the composed frame and paces the caller to the display's refresh
// (60 Hz when the display reports none): at most one frame per refresh
// interval, no busy waiting. 0 on success.
int ScreenFlip();

// Releases every handle and closes the window. 0.
int DxLib_End();

// ---------------------------------------------------------------------------
// Clock and randomness
// ---------------------------------------------------------------------------

// Wall-clock milliseconds since the process started, from a monotonic clock.
int ClockMs();

// Seconds of calendar time, as a seed.
unsigned CalendarSeconds();

// The pseudo-random generator: seed it, then draw non-negative integers.
void SeedRandom(unsigned seed);
int RandomInt();

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// Decodes a PNG or JPEG file into a picture. A positive handle, or -1 when the
// file cannot be read or decoded. The second argument is unused (0).
int LoadGraph(const char* path, int reverse);

// Releases a picture; its handle draws nothing afterwards. 0, or -1 for a
// handle that is not a loaded picture.
int DeleteGraph(int handle);

// Draws the picture stretched over pixel columns x1 .. x2 - 1 and rows
// y1 .. y2 - 1, nearest sampling, clipped to the window. With trans 1 a picture
// with alpha is blended by it and one without alpha (JPEG) has pure black as
// its transparent colour. A handle that is not a loaded picture draws nothing
// and returns -1.
int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int trans);

// From now on every colour channel drawn, text included, is multiplied by
// v / 255 (clamped to 0 .. 255). Only equal r, g, b are used by the game.
int SetDrawBright(int r, int g, int b);

// Blend modes used by the game.
enum : int {
  kBlendNormal = 0,     // normal drawing; param has no effect
  kBlendNegative = 10,  // colour negative (255 - v), param / 255 opacity
};
int SetDrawBlendMode(int mode, int param);

// ---------------------------------------------------------------------------
// Text: the default font is a fixed-pitch Japanese-capable gothic face, drawn
// without antialiasing. Colours are 0xRRGGBB; 0 and 1 are black to the eye.
// ---------------------------------------------------------------------------

int SetFontSize(int pixels);
int SetFontThickness(int thickness);  // 0 .. 9; 7 and above draw bold

// Draws UTF-8 text with the top-left of its first character at x, y.
int DrawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour = 0);

int DrawFormatString(int x, int y, unsigned colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Pixel width of the formatted text in the current font.
int GetDrawFormatStringWidth(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------

// Loads an Ogg Vorbis sound with `buffers` playback buffers (up to that many
// plays overlap; a further play cuts the oldest off). A positive handle, or -1
// when the file cannot be read or decoded or there is no audio device. The
// third argument is unused (-1).
int LoadSoundMem(const char* path, int buffers, int unused);

// Stops and releases a sound. 0, or -1 for a handle that is not a sound.
int DeleteSoundMem(int handle);

enum : int {
  kPlayOnce = 1,  // once, in the background; returns at once
  kPlayLoop = 3,  // endlessly, in the background
};
// Plays the sound from its beginning (topPosition 1). 0, or -1 when the handle
// is not a sound. Sounds keep playing while the frame loop is held.
int PlaySoundMem(int handle, int playType, int topPosition);

// Stops every playing copy of the sound. 0 or -1.
int StopSoundMem(int handle);

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

// Keyboard codes of the 256-entry key state (the classic PC scan-code set).
enum : int {
  kKeyEscape = 0x01,
  kKeyBackspace = 0x0E,
  kKeyTab = 0x0F,
  kKeyQ = 0x10,
  kKeyEnter = 0x1C,
  kKeyA = 0x1E,
  kKeySpace = 0x39,
  kKeyUp = 0xC8,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyDown = 0xD0,
};

// Fills 256 bytes, 1 where the key is down, 0 where it is up. A key that went
// down since the previous ProcessMessage counts as down for this frame even if
// it is already up again. 0.
int GetHitKeyStateAll(char* state);

// Non-zero while the key is down (same rule as GetHitKeyStateAll).
int CheckHitKey(int code);

// Codes in the typed-character buffer besides the characters themselves.
enum : int {
  kCharBackspace = 0x08,
  kCharTab = 0x09,
  kCharEnter = 0x0D,
  kCharEscape = 0x1B,
  kCharDelete = 0x10,
  kCharHome = 0x11,
  kCharEnd = 0x12,
  kCharPageUp = 0x13,
  kCharPageDown = 0x14,
  kCharRight = 0x1C,
  kCharLeft = 0x1D,
  kCharUp = 0x1E,
  kCharDown = 0x1F,
};
constexpr int kInputCharCapacity = 1024;

// The oldest typed character, or 0 when none. With remove 0 it stays in the
// buffer (the game only peeks; the frame loop empties the buffer once per
// frame); with any other value it is taken out.
int GetInputChar(int remove);

int ClearInputCharBuf();

// ---------------------------------------------------------------------------
// The yes/no question
// ---------------------------------------------------------------------------

enum : unsigned {
  MB_YESNO = 0x4,
  MB_SETFOREGROUND = 0x10000,
  MB_TASKMODAL = 0x2000,
};
enum : int { IDYES = 6, IDNO = 7 };

// Modal question with Yes and No buttons, Yes the default. The frame loop
// stands still while it is open. IDYES or IDNO; closing the window counts as
// No (and the next ProcessMessage reports the close).
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned flags);
