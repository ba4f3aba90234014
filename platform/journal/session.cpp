// Recording and replaying a run: the recorder and the player over the text
// format, and the session every input passes through.
#include "journal.h"

#include <cstdio>

namespace journal {

// ---------------------------------------------------------------------------
// Recorder
// ---------------------------------------------------------------------------

bool Recorder::Start(const std::string& path, const std::string& gameVersion, std::string& error) {
  frame_ = Frame{};
  frames_ = 0;
  running_ = kRunningDigestStart;
  checkpointed_ = false;
  result_.reset();
  problem_.clear();
  return writer_.Open(path, gameVersion, error);
}

void Recorder::Write() {
  if (!writer_.Write(frame_)) NoteFailure();
}

void Recorder::NoteFailure() {
  if (!problem_.empty()) return;
  problem_ = "recording stopped: " + writer_.Error() + "; the game up to here is kept, unfinished, in " +
             Printable(writer_.TempPath(), 4096);
}

void Recorder::NextFrame() {
  checkpointed_ = false;
  if (!Active()) return;
  Write();
  frame_ = Frame{};
  ++frames_;
}

// One state a frame goes into the running digest: the frame's first (the
// loop checkpoints each frame once; the player folds the same way).
void Recorder::Checkpoint(uint64_t digest) {
  if (checkpointed_) return;
  checkpointed_ = true;
  running_ = FoldDigest(running_, digest);
  if (Active() && frames_ % kDigestEvery == 0) frame_.digest = running_;
}

bool Recorder::Finish() {
  if (!writer_.IsOpen()) return problem_.empty();
  if (Active()) {
    // The frame the game ended in, with the state it ended in, and the end.
    if (checkpointed_) frame_.digest = running_;
    Write();
    if (Active() && !writer_.WriteEnd(result_)) NoteFailure();
  }
  const std::string temp = writer_.TempPath();
  if (!writer_.Close() && problem_.empty())
    problem_ = "recording failed: " + writer_.Error() + "; what was recorded is in " + Printable(temp, 4096);
  return problem_.empty();
}

// ---------------------------------------------------------------------------
// Player
// ---------------------------------------------------------------------------

bool Player::Start(const std::string& path, std::string& error) {
  long long frames = 0;
  error = Check(path, frames, unfinished_);
  if (!error.empty() || !reader_.Open(path, error) || !reader_.Next(frame_, error)) return false;
  active_ = true;
  ended_ = false;
  compared_ = false;
  folded_ = false;
  running_ = kRunningDigestStart;
  last_.reset();
  checked_ = 0;
  frameNumber_ = 0;
  clock_ = seed_ = draw_ = answer_ = 0;
  lastClock_ = 0;
  problem_.clear();
  return true;
}

void Player::OutOfStep(const std::string& what) {
  if (problem_.empty()) problem_ = "frame " + std::to_string(frameNumber_) + ": " + what;
}

bool Player::NextFrame() {
  if (!active_ || !problem_.empty()) return false;
  // Whatever the recording holds for a frame, the game must have used up.
  if (clock_ != frame_.clock.size() || draw_ != frame_.draws.size() || seed_ != frame_.seeds.size() ||
      answer_ != frame_.answers.size()) {
    OutOfStep("the game asked for fewer inputs than were recorded");
    return false;
  }
  std::string error;
  if (!reader_.Next(frame_, error)) {
    if (!error.empty()) OutOfStep(error);
    ended_ = true;
    return false;
  }
  ++frameNumber_;
  clock_ = seed_ = draw_ = answer_ = 0;
  compared_ = false;
  folded_ = false;
  ended_ = frame_.closed;
  // A closed frame runs no pass: the state is the one after the last.
  if (frame_.closed && frame_.digest && last_) Checkpoint(*last_);
  return !frame_.closed;
}

long long Player::Clock() {
  if (clock_ < frame_.clock.size()) return lastClock_ = frame_.clock[clock_++];
  OutOfStep("the game read the clock more often than recorded");
  return lastClock_;
}

unsigned Player::Seed() {
  if (seed_ < frame_.seeds.size()) return frame_.seeds[seed_++];
  OutOfStep("the game read the calendar more often than recorded");
  return 0;
}

int Player::Draw() {
  if (draw_ < frame_.draws.size()) return frame_.draws[draw_++];
  OutOfStep("the game drew more random numbers than recorded");
  // Past the recording, a count: no two draws in a row alike, so a rule that
  // draws again until a draw differs ends its frame, and the replay stops.
  return static_cast<int>(draw_++ - frame_.draws.size());
}

bool Player::Answer() {
  if (answer_ < frame_.answers.size()) return frame_.answers[answer_++];
  OutOfStep("the game asked a question that was not recorded");
  return false;
}

void Player::Checkpoint(uint64_t digest) {
  if (!folded_) {
    folded_ = true;
    last_ = digest;
    running_ = FoldDigest(running_, digest);
  }
  if (!frame_.digest || compared_) return;
  compared_ = true;
  ++checked_;
  const uint64_t expected = reader_.Format() >= kFirstRunningDigestFormat ? running_ : *last_;
  if (*frame_.digest != expected) OutOfStep("the game's state differs from the recording");
}

void Player::Finish(bool stoppedByViewer) {
  if (!active_ || stoppedByViewer || !problem_.empty()) return;
  // A digest stored for the frame the game ended in is one it never reached.
  if (frame_.digest && !compared_) OutOfStep("the game ended before the state stored for this frame");
  if (ended_) return;
  Frame next;
  std::string error;
  if (reader_.Next(next, error)) OutOfStep("the game ended before the recording did");
}

// ---------------------------------------------------------------------------
// Session
// ---------------------------------------------------------------------------

bool Session::Input(Frame& live) {
  if (player_.Active()) {
    if (!player_.NextFrame()) return false;
    const Frame& f = player_.Current();
    live.keys = f.keys;
    live.chars = f.chars;
    live.pointer = f.pointer;
    return true;
  }
  if (recorder_.Active()) {
    Frame& f = recorder_.Current();
    f.keys = live.keys;
    f.chars = live.chars;
    f.pointer = live.pointer;
    f.closed = live.closed;
  }
  return true;
}

long long Session::Clock(long long live) {
  if (player_.Active()) live = player_.Clock();
  if (recorder_.Active()) recorder_.Current().clock.push_back(live);
  return live;
}

unsigned Session::Seed(unsigned live) {
  if (player_.Active()) live = player_.Seed();
  if (recorder_.Active()) recorder_.Current().seeds.push_back(live);
  return live;
}

int Session::Draw(int live) {
  if (player_.Active()) live = player_.Draw();
  if (recorder_.Active()) recorder_.Current().draws.push_back(live);
  return live;
}

bool Session::Answer(bool live) {
  if (player_.Active()) live = player_.Answer();
  if (recorder_.Active()) recorder_.Current().answers.push_back(live);
  return live;
}

void Session::Checkpoint(uint64_t digest) {
  if (player_.Active()) player_.Checkpoint(digest);
  if (recorder_.Active()) recorder_.Checkpoint(digest);
}

}  // namespace journal
