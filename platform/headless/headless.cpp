// platform.h with nothing to show and no one to play: it plays a recording
// back as fast as the game runs it and says how it ended, to check
// recordings in bulk. No window, no sound, no clock but the recording's;
// every input comes through the journal's session.
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/journal/check.h"
#include "platform/journal/journal.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace {

struct Headless {
  journal::Session session;
  std::string replayPath;
  journal::KeyState keys;
  std::deque<int> chars;
  PointerInput pointer;
  // Handles count up and are never used again, as the SDL platform's; a
  // file that cannot be opened is -1, as there. Whether each is live, by
  // handle: looked up on every draw of every frame.
  int nextHandle = 1;
  std::vector<bool> pictures, sounds;
  long long frames = 0;
  bool stopped = false;  // a quit request ended the replay early
  bool checking = false;  // --check
  journal::Checker checker;
};

// Made at the first call, whenever that is; after it, a pointer read: the
// platform is called a few hundred times a frame.
Headless* made = nullptr;
[[gnu::noinline]] Headless& Make() {
  static Headless h;
  made = &h;
  return h;
}
inline Headless& headless() { return made != nullptr ? *made : Make(); }

bool Live(const std::vector<bool>& live, int handle) {
  return handle >= 0 && static_cast<size_t>(handle) < live.size() && live[static_cast<size_t>(handle)];
}
bool Free(std::vector<bool>& live, int handle) {
  if (!Live(live, handle)) return false;
  live[static_cast<size_t>(handle)] = false;
  return true;
}

int Load(const char* path, std::vector<bool>& live) {
  std::string why;
  FILE* file = path != nullptr ? os::OpenRegularFile(path, why) : nullptr;
  if (file == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, path != nullptr ? path : "(none)", why.c_str());
    return -1;
  }
  std::fclose(file);
  const int handle = headless().nextHandle++;
  live.resize(static_cast<size_t>(handle) + 1);
  live[static_cast<size_t>(handle)] = true;
  return handle;
}

}  // namespace

void SetWindowTitle(const char*) {}
void SetWindowScale(int) {}
void OfferHowToPlay() {}

bool OpenPlatform() {
  if (!headless().session.Replaying()) {
    std::fprintf(stderr, "%s: this program only plays recordings back: give it --replay FILE\n", kProgramName);
    return false;
  }
  os::CatchQuitRequests();
  return true;
}

void SetWindowSize(int, int) {}
void ShowMousePointer(bool) {}
void SetFocusArea(int, int, int, int) {}

bool PumpEvents() {
  Headless& h = headless();
  h.session.NextFrame();
  if (os::QuitRequest() != 0) {
    h.stopped = true;
    return false;
  }
  journal::Frame input;
  if (!h.session.Input(input)) return false;
  h.keys = input.keys;
  h.chars.assign(input.chars.begin(), input.chars.end());
  h.pointer = input.pointer;
  ++h.frames;
  return true;
}

bool BeginFrame() { return true; }
void PresentFrame() {}

void ClosePlatform() {
  Headless& h = headless();
  h.session.Finish(h.stopped);
  const std::string& problem = h.session.ReplayProblem();
  if (h.checking) return h.checker.Tell(h.session, h.frames, h.stopped);
  // How it ended, on stdout; a problem is said by the game's own closing line.
  if (problem.empty()) {
    std::printf("%s: %lld frames, %d digests checked: %s\n", h.replayPath.c_str(), h.frames,
                h.session.DigestsChecked(), h.stopped ? "stopped" : "played as recorded");
  }
  std::fflush(stdout);
}

long long ClockMs() { return headless().session.Clock(0); }
unsigned CalendarSeconds() { return headless().session.Seed(0); }
void SeedRandom(unsigned seed) { headless().checker.Seeded(seed); }
int RandomInt() { return headless().checker.Draw(headless().session); }

int LoadPicture(const char* path) { return Load(path, headless().pictures); }
bool FreePicture(int handle) { return Free(headless().pictures, handle); }
bool DrawPicture(int, int, int, int, int handle, bool) { return Live(headless().pictures, handle); }
void SetBrightness(int) {}
void SetBlendMode(BlendMode, int) {}
void SetFontSize(int) {}
void SetFontThickness(int) {}
void DrawText(int, int, const char*, unsigned) {}
void DrawFormattedText(int, int, unsigned, const char*, ...) {}

// Nothing is drawn, but the game may place text by its width: a width for
// each byte, as a fixed-width font would give.
constexpr int kCharWidth = 13;
int FormattedTextWidth(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  return n > 0 ? n * kCharWidth : 0;
}

int LoadSound(const char* path, int) { return Load(path, headless().sounds); }
bool FreeSound(int handle) { return Free(headless().sounds, handle); }
bool PlaySound(int handle, PlayMode) { return Live(headless().sounds, handle); }
bool StopSound(int handle) { return Live(headless().sounds, handle); }

void ReadKeyboard(char* state) {
  const journal::KeyState& keys = headless().keys;
  for (int k = 0; k < kKeyStateSize; ++k) state[k] = keys[k] ? 1 : 0;
}
bool IsKeyDown(int code) { return code >= 0 && code < kKeyStateSize && headless().keys[code]; }

int PeekTypedChar() { return headless().chars.empty() ? 0 : headless().chars.front(); }
int TakeTypedChar() {
  std::deque<int>& chars = headless().chars;
  if (chars.empty()) return 0;
  const int c = chars.front();
  chars.pop_front();
  return c;
}
void ClearTypedChars() { headless().chars.clear(); }

void BindButton(PlayButton, char) {}  // a check's input is the recording's

void ReadPointer(PointerInput& pointer) { pointer = headless().pointer; }
void PointerQuietBetween(int, int) {}  // frames come as fast as they are asked for

bool AskYesNo(const char*, const char*) { return headless().session.Answer(false); }

bool RecordTo(const char*, const char*) {
  std::fprintf(stderr, "%s: this program plays nothing to record; --record needs the game's own program\n",
               kProgramName);
  return false;
}

bool ReplayFrom(const char* path) {
  Headless& h = headless();
  std::string error;
  if (!h.session.Replay(path, error)) {
    std::fprintf(stderr, "%s: cannot replay %s\n", kProgramName, error.c_str());
    if (h.checking) h.checker.Tell(h.session, 0, false, "cannot replay " + error);
    return false;
  }
  h.replayPath = journal::Printable(path, 4096);
  if (h.session.ReplayUnfinished())
    std::fprintf(stderr, "%s: replay %s: an unfinished recording, played as far as it goes\n", kProgramName,
                 h.replayPath.c_str());
  return true;
}

void CheckpointFrame(uint64_t stateDigest) { headless().session.Checkpoint(stateDigest); }

void PlayReplayThrough() {}  // no viewer: always
void OfferGameState(const GameStateDoors& doors) { headless().session.OfferGameState(doors); }
void KeepGames(const char*) {}  // it only plays recordings
bool SubmitRecording(const char*) {
  std::fprintf(stderr, "%s: the headless program sends nothing to a table; the desktop game does\n", kProgramName);
  return false;
}
void PlayTheDay(unsigned, const char*) {}  // nor deals a game
void StartAtSpeed(int) {}
int StartingSpeed() { return headless().session.StartingSpeed(); }
// The game's own result: compared with the end line's claim, and checked.
void KeepResult(int score, int speedLevel) {
  Headless& h = headless();
  h.checker.Result(score, speedLevel);
  h.session.SetResult({score, speedLevel, std::nullopt});
}

bool CheckReplay() {
  headless().checking = true;
  return true;
}

const char* ReplayProblem() {
  const Headless& h = headless();
  return (!h.checker.Problem().empty() ? h.checker.Problem() : h.session.ReplayProblem()).c_str();
}
const char* RecordingProblem() { return ""; }

const char* GameToWatch() { return ""; }  // nothing is watched here
