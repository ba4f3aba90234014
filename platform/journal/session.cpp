// Recording and replaying a run: the recorder and the player over the text
// format, and the session every input passes through.
#include "journal.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace journal {

// ---------------------------------------------------------------------------
// Recorder
// ---------------------------------------------------------------------------

bool Recorder::Start(const std::string& path, const std::string& gameVersion, std::string& error, const GameLine& game,
                     const Frame* first) {
  frame_ = first != nullptr ? *first : Frame{};
  frames_ = 0;
  running_ = kRunningDigestStart;
  checkpointed_ = false;
  result_.reset();
  problem_.clear();
  return writer_.Open(path, gameVersion, error, game);
}

void Recorder::Write() {
  if (!writer_.Write(frame_)) NoteFailure();
}

// Keeps the first reason only. It takes the file's name from the writer, so it has to run while
// the writer still has it.
void Recorder::NoteFailure() {
  if (!problem_.empty()) return;
  problem_ = "recording stopped: " + writer_.Error() + "; the game up to here is kept, unfinished, in " +
             Printable(writer_.TempPath(), 4096);
}

void Recorder::NextFrame() {
  // The flag belongs to the frame being gathered; a digest from an earlier frame must not count as
  // this one's.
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
  bool lastClosed = false;
  error = Check(path, frames, unfinished_, &lastClosed, &playedMs_);
  // Frame 0 is read before the first pass; a closed frame runs none.
  passes_ = frames - 1 - (lastClosed ? 1 : 0);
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

Player::Mark Player::Where() const {
  return Mark{reader_.Where(), frame_,     compared_, folded_, ended_, running_, last_,
              frameNumber_,    lastClock_, clock_,    seed_,   draw_,  answer_,  checked_};
}

bool Player::Return(const Mark& m) {
  if (!active_ || !reader_.Return(m.reader)) return false;
  frame_ = m.frame;
  compared_ = m.compared;
  folded_ = m.folded;
  ended_ = m.ended;
  running_ = m.running;
  last_ = m.last;
  frameNumber_ = m.frameNumber;
  lastClock_ = m.lastClock;
  clock_ = m.clock;
  seed_ = m.seed;
  draw_ = m.draw;
  answer_ = m.answer;
  checked_ = m.checked;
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

// The reading is remembered as it is handed out. With 1000 and 1016 recorded, a third call gives
// 1016 again and notes the problem.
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

void Player::Finish(bool stoppedByViewer, const std::optional<Result>& result) {
  if (!active_ || stoppedByViewer || !problem_.empty()) return;
  // A digest stored for the frame the game ended in is one it never reached.
  if (frame_.digest && !compared_) OutOfStep("the game ended before the state stored for this frame");
  // What follows: no frame, and the end line with its result (which a game
  // ended by closing its window has not read yet).
  if (!ended_ || frame_.closed) {
    Frame next;
    std::string error;
    if (reader_.Next(next, error)) OutOfStep("the game ended before the recording did");
  }
  // The end line's result is a claim: the game's own is the one that counts.
  const std::optional<Result>& claimed = reader_.GameResult();
  if (claimed && result && (claimed->score != result->score || claimed->speedLevel != result->speedLevel))
    OutOfStep("the game ended with " + std::to_string(result->score) + " at speed " +
              std::to_string(result->speedLevel) + ", not the " + std::to_string(claimed->score) + " at speed " +
              std::to_string(claimed->speedLevel) + " its end line claims");
  else if (claimed && result && claimed->figures && result->figures && claimed->figures != result->figures)
    OutOfStep("the game ended with " + FiguresText(*result->figures) + ", not the " +
              FiguresText(*claimed->figures) + " its end line claims");
}

// ---------------------------------------------------------------------------
// Viewer
// ---------------------------------------------------------------------------

void Viewer::MarkStop(Player& player, long long& n) {
  stopsAt_ = std::max<long long>(1, n);
  stopReason_ = player.Problem();
  chains_.erase(chains_.lower_bound(stopsAt_), chains_.end());
  hunting_ = false;
  const bool lookingAhead = scanning_ && !target_;
  scanning_ = false;
  if (lookingAhead && player.Return(bookmark_.player) && doors_.restore(bookmark_.game)) {
    n = bookmark_.player.frameNumber;
  } else if (!snapshots_.empty()) {
    // A seek beyond it, or a hunt for a chain, ends before it.
    target_ = std::min(target_.value_or(EndPass()), EndPass());
    const size_t s = std::min<size_t>((*target_ - 1) / kDigestEvery, snapshots_.size() - 1);
    if (player.Return(snapshots_[s].player) && doors_.restore(snapshots_[s].game)) n = snapshots_[s].player.frameNumber;
  }
  lastChain_ = doors_.chain != nullptr ? doors_.chain() : 0;
}

void Viewer::BeforeFrame(Player& player) {
  last_ = player.Passes();
  long long n = player.FrameNumber();
  if (Seekable() && skipping_ && stopsAt_ == 0 && !player.Problem().empty()) MarkStop(player, n);
  if (!Seekable() || !player.Problem().empty()) {
    skipping_ = false;
    shown_ = played_ = n + 1;
    return;
  }
  // The state after pass n: a chain begun in it is marked.
  const int chain = doors_.chain != nullptr ? doors_.chain() : 0;
  if (n > 0 && chain >= 2 && chain > lastChain_) chains_.insert(n);
  lastChain_ = chain;
  if (hunting_) {
    const auto next = chains_.upper_bound(huntFrom_);
    // None further: the frame before the last, which ends the game.
    if (next != chains_.end() || n + 1 >= Reach()) {
      hunting_ = false;
      target_ = next != chains_.end() ? *next : EndPass();
    }
  }
  // Its digest, if it has one, was compared after the pass: the snapshot is
  // of a state the recording vouches for.
  if (n % kDigestEvery == 0 && static_cast<size_t>(n / kDigestEvery) == snapshots_.size()) {
    snapshots_.push_back(Snapshot{player.Where(), {}});
    doors_.save(snapshots_.back().game);
  }
  // Between two shown passes, a few played unseen from the furthest snapshot
  // on, and the shown one's state put back: the recording's snapshots and
  // chains are all there after a few seconds of watching.
  if (scanning_) {
    if (target_ || hunting_ || ++scanned_ >= scanBudget_ || n + 1 >= Reach() || ScanComplete()) {
      scanning_ = false;
      // A seek asked meanwhile goes on from here; else the shown pass's state.
      if (!target_ && !hunting_ && player.Return(bookmark_.player) && doors_.restore(bookmark_.game))
        n = bookmark_.player.frameNumber;
      lastChain_ = doors_.chain != nullptr ? doors_.chain() : 0;
    }
  } else if (scanBudget_ > 0 && !target_ && !hunting_ && n > 0 && n + 1 < Reach() && !ScanComplete()) {
    bookmark_ = Snapshot{player.Where(), {}};
    doors_.save(bookmark_.game);
    scanning_ = true;
    scanned_ = 0;
    const Snapshot& furthest = snapshots_.back();
    if (furthest.player.frameNumber > n && player.Return(furthest.player) && doors_.restore(furthest.game)) {
      n = furthest.player.frameNumber;
      lastChain_ = doors_.chain != nullptr ? doors_.chain() : 0;
    }
  }
  played_ = n + 1;
  if (scanning_) {
    skipping_ = true;
    return;  // the pass on show stays the bookmark's
  }
  if (target_) {
    const long long t = *target_;
    const long long s = std::min<long long>((t - 1) / kDigestEvery, static_cast<long long>(snapshots_.size()) - 1);
    if ((t <= n || s * kDigestEvery > n) && player.Return(snapshots_[s].player) && doors_.restore(snapshots_[s].game)) {
      n = s * kDigestEvery;
      lastChain_ = doors_.chain != nullptr ? doors_.chain() : 0;
    }
    if (n + 1 >= t) target_.reset();
  }
  skipping_ = target_.has_value() || hunting_;
  shown_ = played_ = n + 1;
}

bool Viewer::BackToShown(Player& player) {
  if (Seeking()) return false;
  if (scanning_) {
    if (!player.Return(bookmark_.player) || !doors_.restore(bookmark_.game)) return false;
    scanning_ = skipping_ = false;
    played_ = shown_;
  }
  return true;
}

void Viewer::SeekTo(long long pass) {
  if (!Seekable()) return;
  hunting_ = false;
  target_ = std::max<long long>(1, std::min(pass, stopsAt_ > 0 ? EndPass() : last_));
}

void Viewer::NextChain() {
  if (!Seekable()) return;
  const auto next = chains_.upper_bound(shown_);
  if (next != chains_.end()) return SeekTo(*next);
  // Not found yet: played on, unseen, until one is (or the end).
  target_.reset();
  hunting_ = true;
  huntFrom_ = shown_;
}

void Viewer::PreviousChain() {
  const auto next = chains_.lower_bound(shown_);
  SeekTo(next == chains_.begin() ? 1 : *std::prev(next));
}

size_t Viewer::SnapshotBytes() const {
  size_t bytes = 0;
  for (const Snapshot& s : snapshots_) {
    bytes += sizeof s + s.game.capacity();
    const Frame& f = s.player.frame;
    bytes += f.clock.capacity() * sizeof(long long) + f.chars.capacity() * sizeof(int) +
             f.seeds.capacity() * sizeof(unsigned) + f.draws.capacity() * sizeof(int) + f.answers.capacity() / 8;
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Session
// ---------------------------------------------------------------------------

void Session::NextFrame() {
  const GameStateDoors& doors = viewer_.Doors();
  if (!started_) {
    started_ = true;
    if (doors.save != nullptr) doors.save(startState_);
  }
  clockRead_ = false;
  if (!player_.Active() && (yes_ || day_ || speed_)) {
    GameLine line;
    if (speed_) runSpeed_ = *speed_;
    if (day_) line.day = day_;
    else if (!speed_ && doors.save != nullptr) doors.save(line.state);
    if (!day_) line.speed = runSpeed_;
    yes_ = false;
    day_.reset();
    speed_.reset();
    if (next_) BetweenGames(line);
    else BeginGame(line);  // one recording for the run: the game goes on in it
  }
  recorder_.NextFrame();
}

void Session::BetweenGames(const GameLine& next) {
  const GameEnd ended = Ending();
  recorder_.SetResult(ended.result);
  recorder_.Finish();
  // The day's game (and one begun at a chosen speed) begins as the program
  // does, whatever came before.
  const GameStateDoors& doors = viewer_.Doors();
  if (next.state.empty() && doors.restore != nullptr && !startState_.empty()) doors.restore(startState_);
  BeginGame(next);
  result_.reset();
  next_(ended, next);
}

void Session::BeginGame(const GameLine& game) {
  game_ = game;
  figures_.reset();
  // Its recording begins with the run's frame 0, whose clock its time counts from.
  played_ = PlayTime{game.playedOn ? game.playedOn->ms : 0};
  if (next_ && !start_.clock.empty()) played_.Frame(start_.clock.front());
}

bool Session::TakeOver(const std::string& source, const std::function<void(const GameLine&, long long)>& begin) {
  const GameStateDoors& doors = viewer_.Doors();
  if (!player_.Active() || !viewer_.Seekable() || doors.broken == nullptr || !viewer_.BackToShown(player_))
    return false;
  // Only a game in play goes on: not before the first deal, nor between a
  // Yes and the next game's deal (a recording of a whole run).
  if (viewer_.Shown() < 1 || !doors.broken(true).empty()) return false;
  GameLine line;
  line.speed = player_.Game().speed;
  line.playedOn = PlayedOn{SourceLabel(source), viewer_.Shown(), player_.PlayedMs()};
  doors.save(line.state);
  const long long clock = player_.LastClock();
  player_.Stop();
  viewer_.Reset();
  result_.reset();
  BeginGame(line);
  begin(line, clock);
  // This pump's frame is the played-on game's first: frame 0 goes first.
  recorder_.NextFrame();
  return true;
}

bool Session::AskTheDay(const std::string& day) {
  if (!next_ || player_.Active()) return false;
  day_ = day;
  return true;
}

bool Session::AskTheSpeed(int level) {
  if (!next_ || player_.Active() || level < 1 || level > kHighestStartSpeed) return false;
  speed_ = level;
  return true;
}

Session::GameEnd Session::Ending() const {
  GameEnd end;
  end.game = game_;
  end.ms = played_.Ms();
  const GameStateDoors& doors = viewer_.Doors();
  if (result_) end.result = *result_;
  else if (doors.result != nullptr) doors.result(end.result.score, end.result.speedLevel);
  // Asked at the question too, before the pass that topped out is
  // checkpointed: the figures as the game stands (the door is idempotent).
  if (!end.result.figures) end.result.figures = doors.figures != nullptr ? doors.figures() : figures_;
  return end;
}

// A recording of a game that followed another begins from the state that
// one left, put back before its first pass; the file is from outside, so the
// state must be one the game can be in.
bool Session::BeginFromState(const std::vector<unsigned char>& state) {
  const GameStateDoors& doors = viewer_.Doors();
  const bool inPlay = player_.Game().playedOn.has_value();
  if (doors.save == nullptr || doors.restore == nullptr || doors.broken == nullptr ||
      (inPlay && doors.resume == nullptr)) {
    player_.Refuse("a game that begins from a state, which this program cannot put back");
    return false;
  }
  std::vector<unsigned char> before;
  doors.save(before);
  const std::string why = doors.restore(state) ? doors.broken(inPlay) : "its bytes are not a state of this game";
  if (why.empty()) {
    if (inPlay) doors.resume();
    return true;
  }
  doors.restore(before);
  player_.Refuse("the state it begins from is not one the game can be in (" + Printable(why) + ")");
  return false;
}

bool Session::Input(Frame& live) {
  if (player_.Active()) {
    viewer_.BeforeFrame(player_);
    if (!player_.NextFrame()) return false;
    if (player_.FrameNumber() == 1 && !player_.Game().state.empty() && !BeginFromState(player_.Game().state))
      return false;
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
  if (!started_) start_.clock.push_back(live);
  if (!clockRead_) played_.Frame(live);
  clockRead_ = true;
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
  else yes_ = yes_ || live;
  if (recorder_.Active()) recorder_.Current().answers.push_back(live);
  return live;
}

void Session::Checkpoint(uint64_t digest) {
  const GameStateDoors& doors = viewer_.Doors();
  if (doors.figures != nullptr) figures_ = doors.figures();
  if (player_.Active()) player_.Checkpoint(digest);
  if (recorder_.Active()) recorder_.Checkpoint(digest);
}

}  // namespace journal
