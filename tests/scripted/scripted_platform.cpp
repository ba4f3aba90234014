// platform.h, scripted for tests.
#include "scripted_platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "rules/rules.h"

namespace script {

// The one State that the platform functions and the tests share, built on first use.
State& state() {
  static State s;
  return s;
}

// Replaces the whole State, onFrame included, so it must not be called from inside that hook.
void Reset() {
  state() = State{};
  ResetPlayfield();
}

void Type(int c) { state().chars.push_back(c); }

void Type(const std::string& text) {
  // The cast keeps bytes above 127 positive where char is signed: 0xE9 is queued as 233, not -23.
  for (char c : text) Type(static_cast<unsigned char>(c));
}

std::vector<Event> Events(Op op) {
  std::vector<Event> out;
  for (const Event& e : state().log)
    if (e.op == op) out.push_back(e);
  return out;
}

// A handle of -1 matches every event of that kind, so failed loads, logged with -1, cannot be
// counted separately this way.
int Count(Op op, int handle) {
  int n = 0;
  for (const Event& e : state().log)
    if (e.op == op && (handle == -1 || e.handle == handle)) ++n;
  return n;
}

// Starts over at each Clear, so what remains is the last frame begun: Clear, Draw, Flip, Clear,
// Text gives just Text. Without a Clear it is the whole log.
std::vector<Event> FrameEvents() {
  std::vector<Event> out;
  for (const Event& e : state().log) {
    if (e.op == Op::Clear) out.clear();
    else out.push_back(e);
  }
  return out;
}

namespace {

// Copies the drawing settings as they are now, so later changes to them do not alter events
// already logged.
Event Make(Op op) {
  const State& s = state();
  Event e;
  e.op = op;
  e.bright = s.bright;
  e.blend = s.blend;
  e.blendParam = s.blendParam;
  e.fontSize = s.fontSize;
  e.fontThickness = s.fontThickness;
  return e;
}

void Log(const Event& e) { state().log.push_back(e); }

std::string Format(const char* format, va_list args) {
  char text[512];
  // Text beyond 511 characters is cut off.
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

int Load(Op op, const char* path, std::set<int>& live) {
  State& s = state();
  Event e = Make(op);
  e.text = path;
  // A path listed in failPaths is still logged but uses up no handle number. Graphs and sounds
  // draw on the same counter, so no two loads share a handle.
  if (s.failPaths.count(path) != 0) {
    e.handle = -1;
  } else {
    e.handle = s.nextHandle++;
    live.insert(e.handle);
  }
  Log(e);
  return e.handle;
}

}  // namespace

}  // namespace script

using script::Event;
using script::Op;
using script::state;

int ChangeWindowMode(int) { return 0; }

int SetMainWindowText(const char* title) {
  state().title = title;
  return 0;
}

int DxLib_Init() {
  state().initCalled = true;
  return state().initResult;
}

int SetDrawScreen(int target) { return target == -2 ? 0 : -1; }

int SetGraphMode(int width, int height, int, int) {
  state().graphW = width;
  state().graphH = height;
  // Brightness and blending return to their defaults here, while the font settings stay.
  state().bright = 255;
  state().blend = 0;
  state().blendParam = 255;
  return 0;
}

int SetMouseDispFlag(int visible) {
  state().mouseVisible = visible;
  return 0;
}

int ProcessMessage() {
  script::State& s = state();
  ++s.frame;
  // The hook runs before closed is read, so a hook that sets closed ends the loop in this same
  // call.
  if (s.onFrame) s.onFrame(s.frame);
  return s.closed ? -1 : 0;
}

int ClearDrawScreen() {
  script::Log(script::Make(Op::Clear));
  return 0;
}

int ScreenFlip() {
  script::Log(script::Make(Op::Flip));
  // Time advances at the flip, so clock readings within a frame agree unless a test moves now
  // itself.
  state().now += state().msPerFrame;
  return 0;
}

int DxLib_End() {
  state().endCalled = true;
  return 0;
}

int ClockMs() { return state().now; }

unsigned CalendarSeconds() { return state().calendar; }

void SeedRandom(unsigned seed) {
  state().seed = seed;
  state().seeds.push_back(seed);
}

int RandomInt() {
  script::State& s = state();
  // Queued draws come first, are returned unchanged and leave the generator's seed alone. After
  // that the results lie in 0..32767; seed 1 gives 16838 first.
  if (!s.draws.empty()) {
    const int v = s.draws.front();
    s.draws.pop_front();
    return v;
  }
  s.seed = s.seed * 1103515245u + 12345u;
  return static_cast<int>((s.seed >> 16) & 0x7FFF);
}

int LoadGraph(const char* path, int) { return script::Load(Op::LoadGraph, path, state().liveGraphs); }

int DeleteGraph(int handle) {
  Event e = script::Make(Op::DeleteGraph);
  e.handle = handle;
  script::Log(e);
  // Deleting a handle a second time returns -1, though both attempts are logged.
  return state().liveGraphs.erase(handle) == 1 ? 0 : -1;
}

int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int) {
  // Returns before logging, so a Draw event proves that its picture was loaded at that moment.
  if (state().liveGraphs.count(handle) == 0) return -1;  // draws nothing
  Event e = script::Make(Op::Draw);
  e.handle = handle;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  script::Log(e);
  return 0;
}

int SetDrawBright(int r, int, int) {
  // One channel stands for all three, so an event cannot show a tint.
  state().bright = r;
  return 0;
}

int SetDrawBlendMode(int mode, int param) {
  state().blend = mode;
  state().blendParam = param;
  return 0;
}

int SetFontSize(int pixels) {
  state().fontSize = pixels;
  return 0;
}

int SetFontThickness(int thickness) {
  state().fontThickness = thickness;
  return 0;
}

int DrawString(int x, int y, const char* text, unsigned colour, unsigned) {
  Event e = script::Make(Op::Text);
  e.x1 = x;
  e.y1 = y;
  e.colour = colour;
  e.text = text;
  script::Log(e);
  return 0;
}

int DrawFormatString(int x, int y, unsigned colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = script::Format(format, args);
  va_end(args);
  // The text is already formatted, so a percent sign in it is not read again.
  return DrawString(x, y, text.c_str(), colour, 0);
}

int GetDrawFormatStringWidth(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = script::Format(format, args);
  va_end(args);
  // Every byte counts as equally wide, whatever the font size: "120" measures 3 * kCharWidth.
  return static_cast<int>(text.size()) * script::kCharWidth;
}

int LoadSoundMem(const char* path, int, int) { return script::Load(Op::LoadSound, path, state().liveSounds); }

int DeleteSoundMem(int handle) {
  Event e = script::Make(Op::DeleteSound);
  e.handle = handle;
  script::Log(e);
  return state().liveSounds.erase(handle) == 1 ? 0 : -1;
}

int PlaySoundMem(int handle, int playType, int) {
  Event e = script::Make(Op::PlaySound);
  e.handle = handle;
  e.playType = playType;
  script::Log(e);
  // Unlike a draw, a play on a handle that was never loaded is logged too, so tests can put
  // made-up handles in the asset table and count them.
  return state().liveSounds.count(handle) != 0 ? 0 : -1;
}

int StopSoundMem(int handle) {
  Event e = script::Make(Op::StopSound);
  e.handle = handle;
  script::Log(e);
  return state().liveSounds.count(handle) != 0 ? 0 : -1;
}

int GetHitKeyStateAll(char* keys) {
  // Fills 256 bytes, so the caller's array must be at least that long.
  for (int i = 0; i < 256; ++i) keys[i] = state().keyDown[i] ? 1 : 0;
  return 0;
}

int CheckHitKey(int code) { return code >= 0 && code < 256 && state().keyDown[code] ? 1 : 0; }

int GetInputChar(int remove) {
  auto& chars = state().chars;
  // 0 means nothing is waiting. With remove at 0 the character stays queued and the next call
  // returns it again.
  if (chars.empty()) return 0;
  const int c = chars.front();
  if (remove != 0) chars.pop_front();
  return c;
}

int ClearInputCharBuf() {
  state().chars.clear();
  return 0;
}

int MessageBoxA(void*, const char* text, const char* caption, unsigned flags) {
  Event e = script::Make(Op::Ask);
  e.text = std::string(caption) + "|" + text;
  // The flags travel in the handle field, so Count with a handle filters questions by their flags.
  e.handle = static_cast<int>(flags);
  script::Log(e);
  auto& answers = state().answers;
  // With no answer scripted the reply is No, so an unexpected question cannot stall a test.
  if (answers.empty()) return IDNO;
  const int a = answers.front();
  answers.pop_front();
  return a;
}
