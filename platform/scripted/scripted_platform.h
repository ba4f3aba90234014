// The scripted platform: platform.h for tests and tools. A clock the test sets, keys
// and typed characters the test feeds frame by frame, scripted random draws,
// and a log of everything drawn and played.
#pragma once

#include <deque>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/journal/journal.h"
#include "platform/platform.h"

namespace script {

enum class Op { Draw, Text, PlaySound, StopSound, LoadPicture, LoadSound, FreePicture, FreeSound, Flip, Clear, Ask };

struct Event {
  Op op;
  int handle = 0;                      // picture or sound handle
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle, or text position in x1, y1
  int bright = 255;                    // brightness in force (red factor)
  BlendMode blend = BlendMode::Normal;  // blend mode in force
  int blendParam = 255;
  PlayMode playMode = PlayMode::Once;
  unsigned colour = 0;
  int fontSize = 0, fontThickness = 0;
  std::string text;  // text drawn, or path loaded, or question asked
};

struct State {
  // Clock: ms since start. PresentFrame adds msPerFrame.
  long long now = 0;
  int msPerFrame = 16;

  // Start-up.
  bool initResult = true;
  bool initCalled = false, endCalled = false;
  std::string title;
  int graphW = 0, graphH = 0;
  int mouseVisible = -1;
  std::vector<int> focus;  // SetFocusArea's x, y, width, height; empty until set

  // Frames: PumpEvents calls onFrame(frame) first, frame counting from 0.
  int frame = -1;
  std::function<void(int)> onFrame;
  bool closed = false;  // PumpEvents returns false once set

  // Keyboard.
  bool keyDown[kKeyStateSize] = {};
  std::deque<int> chars;

  // The pointer, as ReadPointer hands it to the game in the frame, and the
  // stretch the game last said its moves change nothing over.
  PointerInput pointer;
  int quietLeft = 0, quietRight = 0;

  // Random draws: scripted values first, then a fixed generator.
  std::deque<int> draws;
  unsigned seed = 1;
  std::vector<unsigned> seeds;  // every SeedRandom call
  unsigned calendar = 1000;
  std::optional<unsigned> day;  // PlayTheDay's midnight, until the first calendar reading

  // Assets: paths that fail to load; handles count up from 1.
  std::set<std::string> failPaths;
  int nextHandle = 1;
  std::set<int> liveGraphs, liveSounds;

  // Questions: answers given in turn (true for Yes); No once they run out.
  std::deque<bool> answers;

  // Draw state.
  int bright = 255;
  BlendMode blend = BlendMode::Normal;
  int blendParam = 255;
  int fontSize = 16, fontThickness = 6;

  std::vector<Event> log;

  // Replays: a run recorded, or a recording played back, as on the real
  // platform. The recorded key state and characters are the ones the test
  // set when PumpEvents returns.
  journal::Session session;  // recording and replaying
  std::string replayError;         // why ReplayFrom refused
  std::vector<uint64_t> digests;   // every CheckpointFrame, in order
};

State& state();
// Back to a fresh platform: its own state only (the game's records are the
// test's to reset, as fixture::FreshProgram does).
void Reset();

// Feeds a typed character or code, as a keyboard would.
void Type(int c);
void Type(const std::string& text);

// Log queries.
std::vector<Event> Events(Op op);
int Count(Op op, int handle = -1);
// The events logged since the last Clear (the frame being composed).
std::vector<Event> FrameEvents();
// Width of text in the scripted font: 13 px per byte.
constexpr int kCharWidth = 13;

}  // namespace script
