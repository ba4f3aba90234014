// The keyboard: a 256-entry key state in the classic PC scan-code set, and a
// bounded buffer of typed characters.
#include "input.h"

#include <cstring>

#include "platform/platform.h"
#include "pointer.h"

namespace sdl {
namespace {

// For the process: the keys, forgotten by InputReleaseAll (focus lost, the
// question answered), and the typed characters, emptied by ClearTypedChars.
struct Keyboard {
  bool down[kKeyStateSize];     // held right now
  // Set on the press and left alone by the key-up; InputNewFrame, InputReleaseAll and InputReplace
  // are what clear it.
  bool latched[kKeyStateSize];  // went down since the frame began: a tap shorter than a frame still counts
  bool padDown[kKeyStateSize];  // held on a gamepad: the same doors as the keyboard
  int chars[kTypedCharCapacity];
  // chars is a ring: the live entries are the charCount slots from charHead on, wrapping at the
  // end of the array. Slots outside that range hold stale values.
  int charHead = 0;  // index of the oldest
  int charCount = 0;
};
// Static storage zeroes the arrays, which have no initialisers of their own, so no key reads as
// held at the start.
Keyboard keyboard;

// Appends behind the newest entry. With a capacity of 8, a head of 6 and a count of 3, the slot is
// (6 + 3) % 8 = 1.
void PushChar(int c) {
  if (keyboard.charCount == kTypedCharCapacity) return;  // full: new characters are dropped
  keyboard.chars[(keyboard.charHead + keyboard.charCount) % kTypedCharCapacity] = c;
  ++keyboard.charCount;
}

// Keys that enter a code of their own in the character buffer, repeats
// included.
int CharFor(SDL_Keycode key) {
  // Goes by keycode, which follows the keyboard layout, while the key state goes by scancode, the
  // physical position.
  switch (key) {
    case SDLK_BACKSPACE: return kCharBackspace;
    case SDLK_TAB: return kCharTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kCharEnter;
    case SDLK_ESCAPE: return kCharEscape;
    case SDLK_DELETE: return kCharDelete;
    case SDLK_HOME: return kCharHome;
    case SDLK_END: return kCharEnd;
    case SDLK_PAGEUP: return kCharPageUp;
    case SDLK_PAGEDOWN: return kCharPageDown;
    case SDLK_RIGHT: return kCharRight;
    case SDLK_LEFT: return kCharLeft;
    case SDLK_UP: return kCharUp;
    case SDLK_DOWN: return kCharDown;
    // 0 means nothing to enter. Printable keys end up here because their characters arrive as
    // SDL_TEXTINPUT; a code for them here would enter them twice.
    default: return 0;
  }
}

// The code is an index into the key state arrays. The two Enter keys keep separate codes, 0x1C and
// 0x9C, though CharFor gives both the same character.
struct KeyMapping {
  SDL_Scancode scancode;
  unsigned char code;
};

// The whole keyboard, not only the keys the game reads.
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},            {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},            {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},            {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},            {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},            {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},            {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},  {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},           {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},           {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},         {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},        {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},         {SDL_SCANCODE_LANG3, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_MUTE, 0xA0},        {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},        {SDL_SCANCODE_HOME, 0xC7},        {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},       {SDL_SCANCODE_LEFT, 0xCB},        {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},       {SDL_SCANCODE_DELETE, 0xD3},      {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},         {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
};

}  // namespace

int KeyCodeFor(SDL_Scancode scancode) {
  for (const KeyMapping& m : kKeyMap)
    if (m.scancode == scancode) return m.code;
  // No entry of the table has code 0, so 0 can stand for an unmapped key; callers test for it
  // before indexing.
  return 0;
}

void InputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const int code = KeyCodeFor(e.key.keysym.scancode);
      if (code != 0) {
        keyboard.down[code] = true;
        keyboard.latched[code] = true;
      }
      // Looked up apart from the key state, so a key without a scan code can still enter its
      // character.
      const int c = CharFor(e.key.keysym.sym);
      if (c != 0) PushChar(c);
      break;
    }
    case SDL_KEYUP: {
      const int code = KeyCodeFor(e.key.keysym.scancode);
      // Only `down` is cleared. A key pressed and released between two frames stays latched, so
      // the coming frame still sees it.
      if (code != 0) keyboard.down[code] = false;
      break;
    }
    // One character may take several entries: é arrives as the bytes 0xC3 0xA9 and is pushed as
    // 195 and 169. The cast to unsigned char keeps such bytes from turning negative where char is
    // signed.
    case SDL_TEXTINPUT:
      // Bytes of the UTF-8 text as typed, case included.
      for (const char* p = e.text.text; *p != '\0'; ++p) PushChar(static_cast<unsigned char>(*p));
      break;
    default: break;
  }
}

// A key still held goes on reading as down through `down` or `padDown`. This has to run before the
// frame's events are fed in, or their taps are wiped before they are read.
void InputNewFrame() { std::memset(keyboard.latched, 0, sizeof keyboard.latched); }

// The gamepad code repeats the state of all four arrows on many events, so only the change from up
// to held latches. Keeping padDown apart from `down` means that letting go of the stick does not
// release the same arrow held on the keyboard.
void InputHold(int code, bool held) {
  if (code < 0 || code >= kKeyStateSize) return;
  if (held && !keyboard.padDown[code]) keyboard.latched[code] = true;
  keyboard.padDown[code] = held;
}

void InputType(int c) { PushChar(c); }

namespace {
// What the game bound to each button (BindButton), for the process.
struct Bindings {
  // Indexed by PlayButton; 0 means nothing is bound.
  char typed[static_cast<int>(PlayButton::Count)] = {};
  // The distinct characters of `typed`, rebuilt by each BindButton.
  std::string letters;
};
// Built on the first call, so a binding made during static initialisation would already find it
// constructed.
Bindings& Bound() {
  static Bindings bindings;
  return bindings;
}
}  // namespace

// The bound character joins the same buffer as typed ones, so the reader cannot tell a button from
// a key. An unbound button enters nothing.
void InputButton(PlayButton button) {
  const int i = static_cast<int>(button);
  if (i >= 0 && i < static_cast<int>(PlayButton::Count) && Bound().typed[i] != 0) PushChar(Bound().typed[i]);
}

const std::string& BoundLetters() { return Bound().letters; }

// Typed characters and button bindings survive this. A pad arrow still held reads as up until the
// next InputHold for it, which then counts as a new press.
void InputReleaseAll() {
  std::memset(keyboard.down, 0, sizeof keyboard.down);
  std::memset(keyboard.padDown, 0, sizeof keyboard.padDown);
  std::memset(keyboard.latched, 0, sizeof keyboard.latched);
  PointerReleaseAll();
}

// Folds the three sources into one state per key and copies the characters oldest first, leaving
// the buffer as it was.
void InputCapture(journal::KeyState& keys, std::vector<int>& typed) {
  for (int i = 0; i < kKeyStateSize; ++i) keys[i] = keyboard.down[i] || keyboard.padDown[i] || keyboard.latched[i];
  typed.clear();
  for (int i = 0; i < keyboard.charCount; ++i) typed.push_back(keyboard.chars[(keyboard.charHead + i) % kTypedCharCapacity]);
}

// The given keys go into `latched` alone, so they last until the next InputNewFrame, and clearing
// the held states keeps the real devices from mixing in. Characters beyond the buffer's capacity
// are dropped.
void InputReplace(const journal::KeyState& keys, const std::vector<int>& typed) {
  for (int i = 0; i < kKeyStateSize; ++i) {
    keyboard.down[i] = keyboard.padDown[i] = false;
    keyboard.latched[i] = keys[i];
  }
  keyboard.charHead = 0;
  keyboard.charCount = 0;
  for (int c : typed) PushChar(c);
}

}  // namespace sdl

using namespace sdl;

// The caller's array needs room for kKeyStateSize entries; each is written as 0 or 1.
void ReadKeyboard(char* state) {
  for (int i = 0; i < kKeyStateSize; ++i) state[i] = (keyboard.down[i] || keyboard.padDown[i] || keyboard.latched[i]) ? 1 : 0;
}

bool IsKeyDown(int code) {
  if (code < 0 || code >= kKeyStateSize) return false;
  return keyboard.down[code] || keyboard.padDown[code] || keyboard.latched[code];
}

// 0 stands for an empty buffer; the character stays for TakeTypedChar.
int PeekTypedChar() { return keyboard.charCount == 0 ? 0 : keyboard.chars[keyboard.charHead]; }

int TakeTypedChar() {
  if (keyboard.charCount == 0) return 0;
  const int c = keyboard.chars[keyboard.charHead];
  // From the last slot the head wraps to 0.
  keyboard.charHead = (keyboard.charHead + 1) % kTypedCharCapacity;
  --keyboard.charCount;
  return c;
}

void ClearTypedChars() {
  keyboard.charHead = 0;
  keyboard.charCount = 0;
}

// Binding 0 unbinds the button.
void BindButton(PlayButton button, char typed) {
  const int i = static_cast<int>(button);
  if (i < 0 || i >= static_cast<int>(PlayButton::Count)) return;
  sdl::Bindings& b = sdl::Bound();
  b.typed[i] = typed;
  // Rebuilt from scratch, since the replaced character may still belong to another button.
  // Bindings of x, z and x give "xz", in PlayButton order.
  b.letters.clear();
  for (char c : b.typed)
    if (c != 0 && b.letters.find(c) == std::string::npos) b.letters += c;
}
