// The platform the game stands on: window, frames, pictures, text, sound,
// keys and typed characters, the wall clock, randomness and the yes/no question.
//
// The game links against exactly one implementation: platform/sdl/ for the real
// program, platform/scripted/ for tests and tools. Each declaration states what
// the game relies on; anything not stated is the implementation's choice.
//
// All calls are made from the game's one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// kProgramName: its command, its data and lock folders, the prefix of its
// messages.
#include "platform/program.h"

// ---------------------------------------------------------------------------
// Start, window and end
// ---------------------------------------------------------------------------

// Before OpenPlatform: the window title, UTF-8.
void SetWindowTitle(const char* title);

// Before OpenPlatform: the window's scale, 1 to kMaxWindowScale times the
// drawing area, or 0 for the largest whole number that fits the screen
// (shrunk to fit where even 1 does not). Kept for later runs when it fits the
// screen, as is fullscreen (F11, Alt+Enter) when it takes effect.
constexpr int kMaxWindowScale = 8;
void SetWindowScale(int scale);

// Before OpenPlatform: the player's program shows how to play over the held
// game on its first start with each kind of device (keys, pad, touch); a
// program that does not ask (a test of the platform) starts straight in.
// F1, "?" and a pad's Back show it at any time; a replay never does.
void OfferHowToPlay();

// Creates the window and the graphics, sound and input devices. false, after
// one line on stderr saying why, when there is no display, when the platform
// cannot start, or when another copy of the program is already running. No
// audio device is not a failure: the game then runs silent.
bool OpenPlatform();

// The drawing area, width x height pixels: the window's client area, centred,
// fixed size. Resets brightness and blend mode to their defaults.
void SetWindowSize(int width, int height);

// Whether the mouse pointer shows over the window.
void ShowMousePointer(bool visible);

// The part of the drawing area where the player's eye is during play, in its
// pixels: what the platform shows over a held game (PAUSE) is centred on it.
// The whole area until set.
void SetFocusArea(int x, int y, int width, int height);

// Handles pending window events. false once the window has been closed or a
// quit request (a signal) arrived. While the window is inactive (focus lost or
// minimised) it does not return until the window is active again; keys
// pressed meanwhile are not seen. The clock keeps running.
bool PumpEvents();

// Starts a frame: the whole back buffer cleared to black. false when the
// frame cannot be drawn.
bool BeginFrame();

// Shows the composed frame and paces the caller to the display's refresh
// (60 Hz when the display reports none): at most one frame per refresh
// interval, no busy waiting.
void PresentFrame();

// Releases every handle and closes the window.
void ClosePlatform();

// ---------------------------------------------------------------------------
// Clock and randomness
// ---------------------------------------------------------------------------

// Wall-clock milliseconds since the process started, from a monotonic clock.
// 64 bits: a game left open for months still counts forward.
long long ClockMs();

// Seconds of calendar time, as a seed.
unsigned CalendarSeconds();

// The pseudo-random generator: seed it, then draw non-negative integers.
void SeedRandom(unsigned seed);
int RandomInt();

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// Decodes a PNG or JPEG file into a picture. A positive handle, or -1 when the
// file cannot be read or decoded.
int LoadPicture(const char* path);

// Releases a picture; its handle draws nothing afterwards. false for a handle
// that is not a loaded picture.
bool FreePicture(int handle);

// Draws the picture stretched over pixel columns x1 .. x2 - 1 and rows
// y1 .. y2 - 1, nearest sampling, clipped to the window. When transparent, a
// picture with alpha is blended by it and one without alpha (JPEG) has pure
// black as its transparent colour. A handle that is not a loaded picture draws
// nothing and returns false.
bool DrawPicture(int x1, int y1, int x2, int y2, int handle, bool transparent);

// From now on every colour channel drawn, text included, is multiplied by
// level / 255 (clamped to 0 .. 255).
void SetBrightness(int level);

enum class BlendMode {
  Normal,    // drawn as it is
  Negative,  // the colour negative (255 - v), at opacity / 255
};
// Brightness and blend mode stay in force for every later drawing, across
// frames, until set again. The opacity only matters for the negative.
void SetBlendMode(BlendMode mode, int opacity = 255);

// ---------------------------------------------------------------------------
// Text: the default font is a fixed-pitch Japanese-capable gothic face, drawn
// without antialiasing. Colours are 0xRRGGBB; 0 and 1 are black to the eye.
// ---------------------------------------------------------------------------

void SetFontSize(int pixels);
void SetFontThickness(int thickness);  // 0 .. 9; 7 and above draw bold

// Draws UTF-8 text with the top-left of its first character at x, y.
void DrawText(int x, int y, const char* text, unsigned colour);

void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Pixel width of the formatted text in the current font.
int FormattedTextWidth(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------

// Loads an Ogg Vorbis sound that up to `voices` plays may overlap (a further
// play cuts the oldest off). A positive handle, or -1 when the file cannot be
// read or decoded or there is no audio device.
int LoadSound(const char* path, int voices);

// Stops and releases a sound. false for a handle that is not a sound.
bool FreeSound(int handle);

enum class PlayMode {
  Once,  // once, in the background; returns at once
  Loop,  // endlessly, in the background
};
// Plays the sound from its beginning. false when the handle is not a sound.
// Sounds keep playing while the frame loop is held.
bool PlaySound(int handle, PlayMode mode);

// Stops every playing copy of the sound. false when the handle is not a sound.
bool StopSound(int handle);

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

// Keyboard codes of the 256-entry key state (the classic PC scan-code set,
// which the platform fills whole); named here, those the game reads.
enum : int {
  kKeyEscape = 0x01,
  kKeyBackspace = 0x0E,
  kKeyUp = 0xC8,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyDown = 0xD0,
};
constexpr int kKeyStateSize = 256;

// Fills kKeyStateSize bytes, 1 where the key is down, 0 where it is up. A key
// that went down since the previous PumpEvents counts as down for this frame
// even if it is already up again.
void ReadKeyboard(char* state);

// Whether the key is down (same rule as ReadKeyboard).
bool IsKeyDown(int code);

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
constexpr int kTypedCharCapacity = 1024;

// The oldest typed character, left in the buffer (the frame loop empties the
// buffer once per frame); 0 when none.
int PeekTypedChar();

// The oldest typed character, taken out of the buffer; 0 when none.
int TakeTypedChar();

void ClearTypedChars();

// ---------------------------------------------------------------------------
// Buttons: a pad's and the mouse's, as what they are
// ---------------------------------------------------------------------------

// The buttons that act in play besides a pad's cross and stick (which hold
// the arrow keys) and the pointer. What each means is the game's to say: the
// character it types into the typed characters, as its key would, a held
// mouse button repeating as a held key does. Unbound, a button does nothing
// in play. The characters bound are the game's actions' letters: a note for
// a player with Caps Lock on names them.
enum class PlayButton { PadSouth, PadWest, PadLeftShoulder, PadRightShoulder, MouseRight, Count };
void BindButton(PlayButton button, char typed);

// ---------------------------------------------------------------------------
// Pointer: the mouse's left button, or one finger on a touch screen
// ---------------------------------------------------------------------------

// What the pointer did since the previous PumpEvents, in drawing-area pixels
// (through whatever scale or letterbox shows the picture), always inside the
// drawing area: a press outside the picture is no press, and a pointer
// dragged out of it is held at its edge. A second finger is ignored while the
// first is down. The right mouse button (or a page's raise button) is not a
// pointer but a button (BindButton).
struct PointerInput {
  bool pressed = false;  // a press began, at pressX, pressY
  bool held = false;     // down at the end of the frame's input
  int pressX = 0, pressY = 0;
  int x = 0, y = 0;       // where it is now, or where it was let go
  bool released = false;  // let go, at x, y
  // From a recording made when a drag swapped at each column edge the
  // pointer crossed (replay format 2): it is played by that rule. Never set
  // for a live pointer.
  bool swapsAtEdges = false;
  bool Idle() const { return !pressed && !held && !released; }
  bool operator==(const PointerInput& o) const {
    return pressed == o.pressed && held == o.held && pressX == o.pressX && pressY == o.pressY && x == o.x &&
           y == o.y && released == o.released && swapsAtEdges == o.swapsAtEdges;
  }
};
void ReadPointer(PointerInput& pointer);
// Where moves of the held pointer change nothing for the game as it stands:
// x from `left` up to, not including, `right` (drawing-area pixels). A move
// out of that stretch starts the next frame at once, as a key does; one
// within it waits for the frame's usual start. Told after each ReadPointer;
// until then, and after a press, every move may matter.
void PointerQuietBetween(int left, int right);

// ---------------------------------------------------------------------------
// The yes/no question
// ---------------------------------------------------------------------------

// A modal question with Yes and No buttons, Yes the default, over the game's
// window. The frame loop stands still while it is open. true for Yes; closing
// the window counts as No (and the next PumpEvents reports the close).
bool AskYesNo(const char* text, const char* caption);

// ---------------------------------------------------------------------------
// Replays: a run recorded as its inputs, played back exactly
// ---------------------------------------------------------------------------

// Before OpenPlatform: records every input of this run (clock readings, keys,
// typed characters, calendar, random draws, answers, the window's close) into
// the file, written as the game goes. The file is checked now (a folder, a
// FIFO or a device is refused) but not touched until the platform has opened:
// a start that fails leaves an earlier recording there as it was. The game is
// written beside it and put in its place when the game ends, replacing it.
// false, after a line on stderr, when the file cannot be written.
bool RecordTo(const char* path, const char* gameVersion);

// Before OpenPlatform: plays a recording back: the game receives the recorded
// inputs instead of the player's and the clock's, shown at the recording's
// pace; Backspace or closing the window ends it early. false, after a line on
// stderr naming the line, when the file is not a sound recording (one cut
// short is not; an unfinished game's, still under its working name, plays
// as far as it goes, after a line saying so).
bool ReplayFrom(const char* path);

// After ReplayFrom: the replay plays to its end and the game ends there (a
// script's check), instead of holding at the end for the viewer's player.
// The platforms without a viewer always play through.
void PlayReplayThrough();

// Before OpenPlatform, not with ReplayFrom: the run's first game is the
// day's game. Its calendar reading (the first CalendarSeconds) is `midnight`,
// the day's in UTC, in seconds, whatever the clock says, so that everyone's
// board that day is the same; the screen says so, with `day` (YYYY-MM-DD),
// until the next game starts. The games after it are as any.
void PlayTheDay(unsigned midnight, const char* day);

// Before OpenPlatform and RecordTo, not with ReplayFrom or PlayTheDay: the
// run's games but the day's are dealt at speed level `level` (2 to 99; 1 is
// the rules' own start), and recorded so.
void StartAtSpeed(int level);
// When a game is dealt: the speed level it begins at (a replay's as
// recorded, else the run's).
int StartingSpeed();

// Before ReplayFrom: the replay is a check, for scripts and the score
// service: nothing shown or heard, as fast as the game runs, and at the end
// one line of JSON on stdout: whether the game followed the recording to its
// end, whether every draw was the generator's for the seed the game was
// dealt from, the score and speed level the game reached, the frames, the
// kind of game and its day (a file refused is told so too, as not
// followed). A replay that was not dealt fairly then counts
// as one that stopped following its recording (ReplayProblem says why).
// false, after a line on stderr, on a platform that cannot check.
bool CheckReplay();

// Before OpenPlatform, when RecordTo was not asked: the player's program
// keeps each run (with ReplayFrom, the game played on from the replay, if
// the player takes it over), recorded into the player's data folder (the
// newest journal::kKeptGamesMax games, within journal::kKeptBytesMax),
// unless the settings say not to. A failure to keep one is said once and
// never stops the game or changes its status; a program that does not ask
// (a test of the platform) keeps nothing.
void KeepGames(const char* gameVersion);

// Before OpenPlatform, instead of a game: sends the recording at `path` to
// the day's table in the player's settings (table_server, table_name; the
// token the table gives a new name is kept there), and says on stdout what
// the table made of it (its rank) or on stderr why not. false when it was
// not counted. Platforms without a table say so.
bool SubmitRecording(const char* path);

// After every pass of the frame loop, and once when the loop has ended, the
// digest of the game's state: stored now and then in a recording (always for
// the end), compared in a replay.
void CheckpointFrame(uint64_t stateDigest);

// Before OpenPlatform: the game's whole state as a value, for a replay's
// viewer, which keeps snapshots of it and puts one back to seek: `save`
// appends every rule's and the presentation's state to `bytes`, `restore`
// puts back what `save` wrote (false for bytes it did not write); `chain` is
// the chain in progress (the highest tag waiting to be erased: 2 and up is a
// chain), read after each frame for the viewer's marks. A recording of a game
// that followed another in the same run begins from the state that one left:
// `broken` says "" when the game may go on from the state put back, else
// what is wrong with it (a file's state comes from outside); `result` is the
// score and speed level on show, with which a game ended when a new one
// follows in the same run. A game played on from a moment of a replay
// begins from a state in play (`broken(true)` checks it so): `resume` then
// gives it what a new game would have (the pictures and sounds loaded, the
// music on). `figures` is what the game has done so far,
// brought up to date with the pass just played: called once after each pass
// (at CheckpointFrame), it is part of the state `save` keeps.
struct GameFigures {
  int cleared = 0;       // panels cleared
  int longestChain = 0;  // groups in the longest chain: 1 a group alone, 0 none yet
  int largestGroup = 0;  // panels in the largest group
  int swaps = 0;         // swaps that moved a panel
  bool operator==(const GameFigures& o) const {
    return cleared == o.cleared && longestChain == o.longestChain && largestGroup == o.largestGroup &&
           swaps == o.swaps;
  }
  bool operator!=(const GameFigures& o) const { return !(*this == o); }
};
struct GameStateDoors {
  void (*save)(std::vector<unsigned char>& bytes) = nullptr;
  bool (*restore)(const std::vector<unsigned char>& bytes) = nullptr;
  int (*chain)() = nullptr;
  std::string (*broken)(bool inPlay) = nullptr;
  void (*result)(int& score, int& speedLevel) = nullptr;
  GameFigures (*figures)() = nullptr;
  void (*resume)() = nullptr;
};
void OfferGameState(const GameStateDoors& doors);

// After the last checkpoint: the score and speed level the game ended with,
// kept with its recording so that a list of recordings can show them.
void KeepResult(int score, int speedLevel);

// After ClosePlatform: "" when no replay ran or it followed the recording to
// its end, else where and how the game stopped following it.
const char* ReplayProblem();

// After ClosePlatform: the kept game the player asked to watch at once (W
// at the play-again question), "" for none; the program then starts again
// on its replay (os::WatchAtOnce).
const char* GameToWatch();

// After ClosePlatform: "" when no recording ran or it was kept whole, else
// what went wrong with it (already said on stderr when it happened; the frames
// recorded before it are kept and replay).
const char* RecordingProblem();
