// platform.h, scripted for tests.
#include "scripted_platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace script {

// A single State, built on the first call and shared by the test and the platform functions below:
// what a test sets here is what the game reads at its next call.
State& state() {
  static State s;
  return s;
}

// Assigns over the same object, so a reference from state() stays good, while iterators into its
// queues or log do not. Log, session, onFrame and handle numbering all start again.
void Reset() { state() = State{}; }

void Type(int c) { state().chars.push_back(c); }

void Type(const std::string& text) {
  // Plain char may be signed: without the cast, byte 0xE9 would be queued as -23 instead of 233.
  for (char c : text) Type(static_cast<unsigned char>(c));
}

std::vector<Event> Events(Op op) {
  std::vector<Event> out;
  for (const Event& e : state().log)
    if (e.op == op) out.push_back(e);
  return out;
}

// A handle of -1 matches every event of the kind. Failed loads are logged with -1 too, so this
// count cannot single them out.
int Count(Op op, int handle) {
  int n = 0;
  for (const Event& e : state().log)
    if (e.op == op && (handle == -1 || e.handle == handle)) ++n;
  return n;
}

std::vector<Event> FrameEvents() {
  std::vector<Event> out;
  for (const Event& e : state().log) {
    // The Clear itself is dropped, while a Flip stays until the next Clear. With no Clear logged,
    // the whole log comes back.
    if (e.op == Op::Clear) out.clear();
    else out.push_back(e);
  }
  return out;
}

namespace {

// Copies the brightness, blend and font in force now, so a later change of drawing state leaves
// events already logged as they were.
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
  // Cuts the text at 511 bytes and the terminator; drawing and measuring both go through here, so
  // they agree on the cut.
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

// Pictures and sounds draw on one counter, so their handles never coincide. A failed load is
// logged but uses up no number: good, failed, good gives 1, -1, 2.
int Load(Op op, const char* path, std::set<int>& live) {
  State& s = state();
  Event e = Make(op);
  e.text = path;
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

void SetWindowTitle(const char* title) { state().title = title; }

void SetWindowScale(int) {}  // no window to scale
void OfferHowToPlay() {}      // nor a player to tell

bool OpenPlatform() {
  state().initCalled = true;
  return state().initResult;
}

void SetWindowSize(int width, int height) {
  state().graphW = width;
  state().graphH = height;
  // Brightness and blending return to their defaults with the new size; the font settings are
  // kept.
  state().bright = 255;
  state().blend = BlendMode::Normal;
  state().blendParam = 255;
}

void ShowMousePointer(bool visible) { state().mouseVisible = visible ? 1 : 0; }

void SetFocusArea(int x, int y, int width, int height) { state().focus = {x, y, width, height}; }

bool PumpEvents() {
  script::State& s = state();
  s.session.NextFrame();
  ++s.frame;
  // Runs before the input is sampled below, so keys and characters the script sets for frame N are
  // seen in frame N.
  if (s.onFrame) s.onFrame(s.frame);
  const bool replaying = s.session.Replaying();
  // In a replay, a close ends the run before the session is asked for another frame. Otherwise the
  // close travels in the input handed to the session, and the last line reports it.
  if (replaying && s.closed) return false;
  journal::Frame input;
  for (int k = 0; k < kKeyStateSize; ++k) input.keys[k] = s.keyDown[k];
  // A copy: the characters stay queued until the game takes or clears them.
  input.chars.assign(s.chars.begin(), s.chars.end());
  input.pointer = s.pointer;
  input.closed = s.closed;
  if (!s.session.Input(input)) return false;
  if (replaying) {
    // Puts the replayed input where ReadKeyboard, the typed-character calls and ReadPointer look,
    // replacing whatever the test had set.
    for (int k = 0; k < kKeyStateSize; ++k) s.keyDown[k] = input.keys[k];
    s.chars.assign(input.chars.begin(), input.chars.end());
    s.pointer = input.pointer;
    return true;
  }
  return !s.closed;
}

bool BeginFrame() {
  script::Log(script::Make(Op::Clear));
  return true;
}

void PresentFrame() {
  script::Log(script::Make(Op::Flip));
  // The only place here where time advances: at 16 ms a frame, three presents move the clock by 48
  // ms however long the test really takes.
  state().now += state().msPerFrame;
}

void ClosePlatform() {
  state().endCalled = true;
  state().session.Finish(false);
}

long long ClockMs() {
  script::State& s = state();
  return s.session.Clock(s.now);
}

unsigned CalendarSeconds() {
  script::State& s = state();
  const unsigned live = s.day.value_or(s.calendar);
  // The day's midnight serves one reading; later ones fall back to the calendar value.
  s.day.reset();
  return s.session.Seed(live);
}

void SeedRandom(unsigned seed) {
  state().seed = seed;
  state().seeds.push_back(seed);
}

int RandomInt() {
  script::State& s = state();
  int v = 0;
  if (!s.draws.empty()) {
    v = s.draws.front();
    s.draws.pop_front();
  } else {
    // Unsigned arithmetic wraps, so the sequence is the same everywhere: seed 1 becomes
    // 1103527590, and its upper bits give 16838. Scripted draws leave the seed untouched.
    s.seed = s.seed * 1103515245u + 12345u;
    v = static_cast<int>((s.seed >> 16) & 0x7FFF);
  }
  return s.session.Draw(v);
}

int LoadPicture(const char* path) { return script::Load(Op::LoadPicture, path, state().liveGraphs); }

bool FreePicture(int handle) {
  Event e = script::Make(Op::FreePicture);
  e.handle = handle;
  script::Log(e);
  // True only while the handle is live: freeing it twice logs two events, but the second returns
  // false.
  return state().liveGraphs.erase(handle) == 1;
}

bool DrawPicture(int x1, int y1, int x2, int y2, int handle, bool) {
  if (state().liveGraphs.count(handle) == 0) return false;  // draws nothing
  Event e = script::Make(Op::Draw);
  e.handle = handle;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  script::Log(e);
  return true;
}

void SetBrightness(int level) { state().bright = level; }

void SetBlendMode(BlendMode mode, int opacity) {
  state().blend = mode;
  state().blendParam = opacity;
}

void SetFontSize(int pixels) { state().fontSize = pixels; }

void SetFontThickness(int thickness) { state().fontThickness = thickness; }

void DrawText(int x, int y, const char* text, unsigned colour) {
  Event e = script::Make(Op::Text);
  e.x1 = x;
  e.y1 = y;
  e.colour = colour;
  e.text = text;
  script::Log(e);
}

void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = script::Format(format, args);
  va_end(args);
  DrawText(x, y, text.c_str(), colour);
}

int FormattedTextWidth(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = script::Format(format, args);
  va_end(args);
  // Counts bytes, not characters: "Score" is 5 * 13 = 65 px, and a two-byte UTF-8 letter is 26 px
  // wide.
  return static_cast<int>(text.size()) * script::kCharWidth;
}

int LoadSound(const char* path, int) { return script::Load(Op::LoadSound, path, state().liveSounds); }

bool FreeSound(int handle) {
  Event e = script::Make(Op::FreeSound);
  e.handle = handle;
  script::Log(e);
  return state().liveSounds.erase(handle) == 1;
}

bool PlaySound(int handle, PlayMode mode) {
  Event e = script::Make(Op::PlaySound);
  e.handle = handle;
  e.playMode = mode;
  // Logged even for a handle that is not live, unlike DrawPicture; only the return value tells the
  // difference.
  script::Log(e);
  return state().liveSounds.count(handle) != 0;
}

bool StopSound(int handle) {
  Event e = script::Make(Op::StopSound);
  e.handle = handle;
  script::Log(e);
  return state().liveSounds.count(handle) != 0;
}

void ReadKeyboard(char* keys) {
  for (int i = 0; i < kKeyStateSize; ++i) keys[i] = state().keyDown[i] ? 1 : 0;
}

bool IsKeyDown(int code) { return code >= 0 && code < kKeyStateSize && state().keyDown[code]; }

int PeekTypedChar() { return state().chars.empty() ? 0 : state().chars.front(); }

int TakeTypedChar() {
  auto& chars = state().chars;
  // 0 stands for an empty queue, so a typed 0 looks the same to the caller.
  if (chars.empty()) return 0;
  const int c = chars.front();
  chars.pop_front();
  return c;
}

void ClearTypedChars() { state().chars.clear(); }

void BindButton(PlayButton, char) {}  // a script types the letters itself

void ReadPointer(PointerInput& pointer) { pointer = state().pointer; }
void PointerQuietBetween(int left, int right) {
  state().quietLeft = left;
  state().quietRight = right;
}

bool AskYesNo(const char* text, const char* caption) {
  Event e = script::Make(Op::Ask);
  e.text = std::string(caption) + "|" + text;
  script::Log(e);
  script::State& s = state();
  bool yes = false;
  if (!s.answers.empty()) {
    yes = s.answers.front();
    s.answers.pop_front();
  }
  // The scripted answer is used up before the session has its say, and the session's result is
  // what the game gets.
  return s.session.Answer(yes);
}

bool RecordTo(const char* path, const char* gameVersion) {
  std::string error;
  return state().session.Record(path, gameVersion, error);
}

bool ReplayFrom(const char* path) {
  std::string error;
  if (state().session.Replay(path, error)) return true;
  // Written only on a refusal; a later success does not clear it.
  state().replayError = error;
  return false;
}

void CheckpointFrame(uint64_t stateDigest) {
  script::State& s = state();
  s.session.Checkpoint(stateDigest);
  s.digests.push_back(stateDigest);
}

void PlayReplayThrough() {}  // no viewer: always

void OfferGameState(const GameStateDoors& doors) { state().session.OfferGameState(doors); }

void KeepGames(const char*) {}  // a test's run is its own
bool SubmitRecording(const char*) { return false; }  // no table in a test of the game
void PlayTheDay(unsigned midnight, const char*) { state().day = midnight; }
void StartAtSpeed(int level) { state().session.SetRunSpeed(level); }
int StartingSpeed() { return state().session.StartingSpeed(); }
bool CheckReplay() { return true; }  // a test reads the session itself

void KeepResult(int score, int speedLevel) { state().session.SetResult({score, speedLevel, std::nullopt}); }

const char* ReplayProblem() { return state().session.ReplayProblem().c_str(); }

const char* RecordingProblem() { return state().session.RecordingProblem().c_str(); }

const char* GameToWatch() { return ""; }  // a test watches what it records itself
