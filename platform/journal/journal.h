// Replays: everything the game does follows from what comes in through the
// platform, so a game is recorded as those inputs, frame by frame, and played
// again by handing the same values back. The format is described in
// docs/replays.md. Used by both platforms; no SDL here.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace journal {

using KeyState = std::bitset<kKeyStateSize>;

// 2 added the pointer and the end: the frame the game ended in carries the
// digest of its last state, and a line "e" follows it. Format 1 files are
// read as they are (the file's end is the game's). 3: a drag swaps by how far
// it travelled; format 2's drags, which swapped at each column edge crossed,
// are read marked so (PointerInput::swapsAtEdges) and play as they did.
// 4: a stored digest is a running one, over the state after every frame
// since the start, so a change that lasts a few frames and then converges
// is caught; the older formats' digests are each of its own frame's state,
// and are compared so.
// 5: the end line may carry the game's result, "e <score> <speed level>",
// so a list of recordings can show it without playing them.
// 6: one game, one recording. The line after the header says which game:
// "g normal", "g day YYYY-MM-DD" (the day's game), or "g normal @<hex>" for
// a game that followed another in the same run, from the state (the game's
// state doors' bytes) that one left.
// 7: the end line's result goes on with the game's figures, "e <score>
// <speed level> <cleared> <longest chain> <largest group> <swaps>".
constexpr int kFormatVersion = 7;
constexpr int kFirstRunningDigestFormat = 4;
constexpr int kFirstResultFormat = 5;
constexpr int kFirstGameLineFormat = 6;
constexpr int kFirstFiguresFormat = 7;
// A state is a few hundred bytes packed; anything near this is not one.
constexpr size_t kMaxStateBytes = 64 * 1024;

// What game a recording holds (format 6 on; an older file is a whole run,
// from the program's start, its kind told by its first seed).
// A game played on from a moment of another's replay: "g on <pass> <ms>
// <name> @<hex>", the game's state at the end of that pass of the file
// named so (its name as a label: only letters, digits, '.', '_' and '-'),
// its time in play then.
struct PlayedOn {
  std::string from;
  long long pass = 0, ms = 0;
};
struct GameLine {
  std::optional<std::string> day;    // the day's game: its day, YYYY-MM-DD
  std::vector<unsigned char> state;  // the state it began from; empty: the program's start
  int speed = 1;                     // the speed level it was dealt at (never the day's but 1)
  std::optional<PlayedOn> playedOn;  // begun in play, from `state`
};
// The name a played-on game gives its source: `path`'s last part, with
// every other byte as '_'.
std::string SourceLabel(const std::string& path);
// The highest speed level a game may be begun at (--speed, from 1): the
// rules' highest (held to it where the game starts one).
constexpr int kHighestStartSpeed = 99;
// An unfinished recording (a game that did not end: its file still has its
// working name, `<name>.part-XXXXXX`) may be played as far as it goes.
constexpr const char kUnfinishedMark[] = ".part-";
// Whether the file's name is a game's working file (it holds kUnfinishedMark):
// one that may lack its end, whose last line may be torn.
bool IsWorkingFile(const std::string& path);
constexpr const char kMagic[] = "kururira-replay";
// A digest of the game's state is stored every this many frames.
constexpr int kDigestEvery = 60;

// The running digest: where it starts, and one frame's state folded in.
constexpr uint64_t kRunningDigestStart = 0x6b7572757269726dULL;
constexpr uint64_t FoldDigest(uint64_t running, uint64_t frameDigest) {
  const uint64_t mixed = (running ^ frameDigest) * 0x9e3779b97f4a7c15ULL;
  return mixed ^ (mixed >> 29);
}

// What the game received through the platform between two PumpEvents calls
// (the first frame: before the first one).
struct Frame {
  std::vector<long long> clock;  // ClockMs readings, in order, ms
  KeyState keys;                 // the key state the frame read
  std::vector<int> chars;        // the typed characters it could peek
  PointerInput pointer;          // what the pointer did
  std::vector<unsigned> seeds;   // CalendarSeconds readings
  std::vector<int> draws;        // RandomInt results
  std::vector<bool> answers;     // AskYesNo answers
  bool closed = false;           // PumpEvents reported the window closed
  std::optional<uint64_t> digest;  // the game's state digest after the frame
};

// How the recorded run ended: the score and speed level on show, and (from
// format 7) what the game did on the way, as the game counted it.
struct Result {
  int score = 0;
  int speedLevel = 0;
  std::optional<GameFigures> figures;
};

// "120 panels cleared, longest chain 3, largest group 5, 210 swaps".
std::string FiguresText(const GameFigures& figures);

// The game's time in play: the clock from its first frame to its last, less
// the gaps between two frames longer than kHeldMs (the loop held: the player
// paused, the card was up, the window was away). The list, the viewer and
// the end of a game all give this length.
constexpr long long kHeldMs = 250;
class PlayTime {
 public:
  PlayTime() = default;
  // A game played on from another's moment goes on from that one's time.
  explicit PlayTime(long long from) : ms_(from) {}
  // A frame's first clock reading.
  void Frame(long long clock) {
    if (last_ && clock - *last_ <= kHeldMs && clock > *last_) ms_ += clock - *last_;
    last_ = clock;
  }
  long long Ms() const { return ms_; }

 private:
  std::optional<long long> last_;
  long long ms_ = 0;
};

// A recording never spoils the file it is to replace: it is written beside
// it, under `<path>.part-XXXXXX`, every line flushed as it goes, and put in
// place by Close. A game that ends abnormally leaves that file behind, every
// frame up to the end in it. When a write fails (a full disk, a removed
// medium) the file is cut back to its last whole line, so what was recorded
// up to then still replays (as an unfinished game), nothing more is written,
// and Close leaves it under its working name.
class Writer {
 public:
  Writer() = default;
  Writer(Writer&& other) noexcept { *this = std::move(other); }
  Writer& operator=(Writer&& other) noexcept;
  ~Writer();
  // Refuses a path that names anything but a regular file (a folder, a FIFO,
  // a device), and a folder that does not exist, before anything is written.
  static bool CheckTarget(const std::string& path, std::string& error);
  bool Open(const std::string& path, const std::string& gameVersion, std::string& error,
            const GameLine& game = {});
  // false, with Error() set, once a write has failed; later calls do nothing.
  bool Write(const Frame& frame);
  // The game ended: the end line, after its last frame, with its result
  // when the game gave one.
  bool WriteEnd(const std::optional<Result>& result);
  // Closes the file and puts it in place of `path`. false with Error() set
  // when a write failed or that fails; the file is then left under its
  // temporary name.
  bool Close();
  // Instead of replacing `path`, Close puts the file at the first of
  // nameFor(1), nameFor(2) ... (up to 99) where nothing is yet: two copies
  // that chose one name keep a file each.
  void PlaceAtAFreeName(std::function<std::string(int)> nameFor) { nameFor_ = std::move(nameFor); }
  // Where the file is: `path`, or the free name Close found.
  const std::string& Path() const { return path_; }
  bool IsOpen() const { return file_ != nullptr; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& TempPath() const { return temp_; }

 private:
  void Fail(const std::string& why);
  FILE* file_ = nullptr;
  std::string path_, temp_;
  long long written_ = 0;  // bytes of whole lines in the file
  std::string error_;
  long long lastClock_ = 0;
  KeyState lastKeys_;
  std::function<std::string(int)> nameFor_;
};

// Reads a recording line by line, in bounded memory and time, checking every
// value: at most kMaxFileBytes are read, whatever the file holds.
constexpr long long kMaxFileBytes = 1LL << 30;
// A clock reading beyond this is not one of a game: 2^53 ms are 285,000 years.
constexpr long long kMaxClock = 1LL << 53;

class Reader {
 public:
  // Where the reader is, to read on from there again (Return).
  struct Mark {
    long long bytes = 0;
    int line = 0;
    long long lastClock = 0;
    KeyState keys;
    bool endMarked = false;
    std::optional<Result> result;
    PlayTime played;
  };
  Reader() = default;
  Reader(Reader&& other) noexcept { *this = std::move(other); }
  Reader& operator=(Reader&& other) noexcept;
  ~Reader();
  // Checks the header. error names the problem and the line. Only a
  // regular file is read (a FIFO or a device is refused without waiting).
  bool Open(const std::string& path, std::string& error);
  // The same for an open stream, which the reader takes over; `name` is
  // what its messages call it.
  bool Open(FILE* file, const std::string& name, std::string& error);
  // The next frame: true; at the end: false with error empty; on a bad line:
  // false with the error naming the line.
  bool Next(Frame& frame, std::string& error);
  int Format() const { return format_; }
  bool EndMarked() const { return endMarked_; }  // the end line was read
  Mark Where() const { return Mark{bytes_, line_, lastClock_, keys_, endMarked_, result_, played_}; }
  // Back (or on) to a place this reader was: false when the file cannot seek.
  bool Return(const Mark& mark);
  // The result the end line carried (format 5 on), once it has been read.
  const std::optional<Result>& GameResult() const { return result_; }
  // The game line (format 6 on; before it, a game from the program's start).
  const GameLine& Game() const { return game_; }
  // The time in play of the frames read so far (PlayTime).
  long long PlayedMs() const { return played_.Ms(); }

 private:
  bool ReadLine(std::string& line, std::string& error);
  bool ReadGameLine(std::string& error);
  FILE* file_ = nullptr;
  int format_ = 0;
  GameLine game_;
  bool endMarked_ = false;
  std::optional<Result> result_;
  std::string path_;
  int line_ = 0;
  long long origin_ = -1;  // the file's offset at Open; -1 for a stream that cannot seek
  long long bytes_ = 0;  // read so far
  bool working_ = false;  // a game's working file: a last line torn off (a power cut) is dropped
  bool closedBefore_ = false;  // the frame read last closed the window: only the end may follow
  long long lastClock_ = 0;
  PlayTime played_;
  KeyState keys_;
};

// A text from outside fit for a message or a terminal: control characters
// and bytes that are not UTF-8 shown as \xNN (\r, \n and \t by name), the C1,
// bidirectional and separator controls as \uNNNN, the rest of UTF-8 as it
// is; at most `max` bytes of it.
std::string Printable(const std::string& text, size_t max = 80);

// Reads a whole file once to check it: "" when it is a sound recording, else
// the first problem. Returns the number of frames in `frames`. A recording
// of format 2 or later must end as the game did (the last frame's digest,
// the end line), else it was cut short; only an unfinished one, named so,
// may lack them, and `unfinished` then says so.
// The game's time in play in `playedMs` when asked.
std::string Check(const std::string& path, long long& frames, bool& unfinished, bool* lastClosed = nullptr,
                  long long* playedMs = nullptr);

// Recording from inside a platform: the platform reports each value it hands
// to the game, and the start of each frame.
class Recorder {
 public:
  // `first`: frame 0 as it is to be written (a game after the first of a run
  // begins with the run's own, which its state then replaces).
  bool Start(const std::string& path, const std::string& gameVersion, std::string& error, const GameLine& game = {},
             const Frame* first = nullptr);
  // A kept game's: see Writer::PlaceAtAFreeName.
  void PlaceAtAFreeName(std::function<std::string(int)> nameFor) { writer_.PlaceAtAFreeName(std::move(nameFor)); }
  const std::string& Path() const { return writer_.Path(); }
  const std::string& WorkingPath() const { return writer_.TempPath(); }
  bool Active() const { return writer_.IsOpen() && !writer_.Failed(); }
  // A write failed: recording stopped, the frames before it are kept. The
  // reason, with where the file is, for the player; "" while all is well.
  const std::string& Problem() const { return problem_; }
  Frame& Current() { return frame_; }  // the frame being recorded
  // At PumpEvents: the frame before is complete.
  void NextFrame();
  // After each pass of the frame loop.
  void Checkpoint(uint64_t digest);
  // The run's result, for the end line.
  void SetResult(const Result& result) { result_ = result; }
  // Puts the file in place. false when recording failed at any time.
  bool Finish();

 private:
  void Write();
  void NoteFailure();  // a write failed: says why, once
  Writer writer_;
  Frame frame_;
  long long frames_ = 0;
  uint64_t running_ = kRunningDigestStart;  // over every frame's state so far
  bool checkpointed_ = false;   // one came in this frame
  std::optional<Result> result_;
  std::string problem_;
};

// Playing back from inside a platform: hands out the recorded values in
// order, and notes the first sign that the game no longer follows them.
class Player {
 public:
  bool Start(const std::string& path, std::string& error);
  bool Active() const { return active_; }
  // At PumpEvents: false when the recording has ended (or went wrong).
  bool NextFrame();
  const Frame& Current() const { return frame_; }
  // The recorded values in order. Past them (the game no longer follows the
  // recording) the problem is noted, and the frame the replay stops in goes
  // on with values that do not depend on the machine: the clock stands at its
  // last recorded reading, the calendar gives 0, the draws count 0, 1, 2, ...
  // (never two alike in a row, which a rule may be waiting for), the answer No.
  long long Clock();
  unsigned Seed();
  int Draw();
  bool Answer();
  void Checkpoint(uint64_t digest);
  // The game has ended. Unless the viewer stopped it early, the recording
  // must have ended there too, with the result the game ended with (when
  // its end line gives one: `result`, what the game reached).
  void Finish(bool stoppedByViewer, const std::optional<Result>& result = std::nullopt);
  int DigestsChecked() const { return checked_; }
  // The recording is an unfinished game's: it plays as far as it goes.
  bool Unfinished() const { return unfinished_; }
  // Which game it holds (its day, the state it began from).
  const GameLine& Game() const { return reader_.Game(); }
  int Format() const { return reader_.Format(); }
  // The game's own state was found unfit to begin from: the replay stops.
  void Refuse(const std::string& why) { OutOfStep(why); }
  // The player takes over: no more is played back, and nothing is owed.
  void Stop() { active_ = false; }
  // The last clock reading handed out.
  long long LastClock() const { return lastClock_; }
  // The frames handed out so far: the file's frame the game is in (0 before
  // the first PumpEvents), and how many passes of the loop the recording holds.
  long long FrameNumber() const { return frameNumber_; }
  long long Passes() const { return passes_; }
  // The time in play up to the frame read last, and the whole recording's.
  long long PlayedMs() const { return reader_.PlayedMs(); }
  long long RecordedMs() const { return playedMs_; }

  // Everything the player knows at a frame, to play on from there again.
  struct Mark {
    Reader::Mark reader;
    Frame frame;
    bool compared = false, folded = false, ended = false;
    uint64_t running = 0;
    std::optional<uint64_t> last;
    long long frameNumber = 0, lastClock = 0;
    size_t clock = 0, seed = 0, draw = 0, answer = 0;
    int checked = 0;
  };
  Mark Where() const;
  // Back to a mark; a problem met since is forgotten (a mark is only ever
  // taken of a state the recording vouches for).
  bool Return(const Mark& mark);
  // "" while all is well, else what went wrong, with the frame.
  const std::string& Problem() const { return problem_; }

 private:
  void OutOfStep(const std::string& what);
  Reader reader_;
  Frame frame_;
  bool compared_ = false;          // frame_'s digest, if any, was compared
  bool folded_ = false;            // this frame's state is in running_
  uint64_t running_ = kRunningDigestStart;
  std::optional<uint64_t> last_;   // the digest after the last frame played
  bool active_ = false;
  long long frameNumber_ = 0;
  size_t clock_ = 0, seed_ = 0, draw_ = 0, answer_ = 0;
  long long lastClock_ = 0;  // the last reading handed out
  int checked_ = 0;
  long long passes_ = 0;
  bool ended_ = false;  // the recording's end was reached
  bool unfinished_ = false;
  long long playedMs_ = 0;
  std::string problem_;
};

// Seeking in a replay: snapshots of the game's state (through the game's
// doors) and of the player, taken on the frames that carry a stored digest,
// once the digest has been compared; a seek puts the nearest earlier one back
// and plays forward, the frames before the one sought not shown. Positions
// are passes of the game's loop: pass p is the one that read the file's
// frame p, and the picture on show is that of the last pass played.
class Viewer {
 public:
  void Offer(const GameStateDoors& doors) { doors_ = doors; }
  // A new recording: no snapshot, no mark, no seek (the doors stay).
  void Reset() {
    Viewer fresh{doors_};
    fresh.scanBudget_ = scanBudget_;
    *this = fresh;
  }
  Viewer() = default;
  bool Seekable() const { return doors_.save != nullptr && doors_.restore != nullptr; }
  const GameStateDoors& Doors() const { return doors_; }
  // At each PumpEvents of a replay, before the player reads the next frame.
  void BeforeFrame(Player& player);
  // Asks for pass `pass` to be shown next, clamped to 1..Last(); the passes
  // before it are played without being shown.
  void SeekTo(long long pass);
  // The next or the previous chain's first pass; at none, the start or the
  // pass before the last (the last ends the game).
  void NextChain();
  void PreviousChain();
  // The pass about to be played is one to play without showing it.
  bool Skipping() const { return skipping_; }
  // Up to this many passes played unseen before each shown one, ahead of
  // what was shown, until every snapshot is taken; 0 (the default) none.
  void SetScanBudget(int passes) { scanBudget_ = passes; }
  // The pass about to be played is such a pass: nothing of it is heard.
  bool Scanning() const { return scanning_; }
  // The platform's time for it is up: the shown pass comes next.
  void EndScan() { scanned_ = scanBudget_; }
  // Every snapshot the recording can give is taken.
  bool ScanComplete() const {
    return static_cast<long long>(snapshots_.size()) * kDigestEvery > Reach() - 1;
  }
  // The pass in which the game went out of step with the recording, found
  // by a pass played unseen (the look-ahead, a seek): the passes before it
  // can be watched and sought, and the replay stops with the problem when
  // the shown pass reaches it. 0 while none is known.
  long long StopsAt() const { return stopsAt_; }
  const std::string& StopReason() const { return stopReason_; }
  // The pass the viewer holds at: the one before the last (which ends the
  // game), or before the one the recording stops matching in.
  long long EndPass() const { return std::max<long long>(1, (stopsAt_ > 0 ? stopsAt_ : last_) - 1); }
  // A seek was asked and has not reached its pass yet.
  bool Seeking() const { return target_.has_value() || hunting_; }
  // Between two passes: the game and the player put back at the pass on
  // show, where a look-ahead had gone on from; false while a seek goes on.
  bool BackToShown(Player& player);
  // The last pass shown (or being played), and the last the recording holds.
  long long Shown() const { return shown_; }
  // The pass being played, shown or not.
  long long Played() const { return played_; }
  long long Last() const { return last_; }
  // The first pass of each chain found so far (all of them once played to
  // the end).
  const std::set<long long>& Chains() const { return chains_; }
  size_t SnapshotBytes() const;
  size_t Snapshots() const { return snapshots_.size(); }

 private:
  explicit Viewer(const GameStateDoors& doors) : doors_(doors) {}
  struct Snapshot {
    Player::Mark player;
    std::vector<unsigned char> game;
  };
  // The last pass worth playing: the recording's, or the last that matches.
  long long Reach() const { return stopsAt_ > 0 ? std::min(last_, stopsAt_ - 1) : last_; }
  // A pass played unseen went out of step at pass n: marked, and the
  // viewer goes back to what matched. n becomes the pass now played.
  void MarkStop(Player& player, long long& n);
  GameStateDoors doors_;
  std::vector<Snapshot> snapshots_;  // [i]: at pass i * kDigestEvery
  std::set<long long> chains_;
  std::optional<long long> target_;
  bool hunting_ = false;       // playing on to the next chain
  long long huntFrom_ = 0;
  bool skipping_ = false;
  int scanBudget_ = 0;
  bool scanning_ = false;
  int scanned_ = 0;
  Snapshot bookmark_;  // the pass on show, while scanning ahead
  long long shown_ = 0, played_ = 0, last_ = 0;
  int lastChain_ = 0;
  long long stopsAt_ = 0;
  std::string stopReason_;
};

// The one door each input comes through, on every platform: a replay hands
// the game the recorded value instead of the live one, a recording stores
// what the game got. A platform holds one and passes every input through it.
class Session {
 public:
  // Before the game: record this run into `path`, or play the recording at
  // `path` back. false with the error said in `error`.
  // `game`: the game the run begins with (the day's, when asked for).
  bool Record(const std::string& path, const std::string& gameVersion, std::string& error, GameLine game = {}) {
    result_.reset();
    if (!game.day) game.speed = runSpeed_;
    game_ = game;
    return recorder_.Start(path, gameVersion, error, game);
  }
  // The run's games but the day's are begun at this speed level (--speed),
  // before the first game; the game that begins is that one.
  void SetRunSpeed(int level) {
    runSpeed_ = level;
    if (!game_.day) game_.speed = level;
  }
  // The speed level the game in progress was dealt at: a replay's as
  // recorded.
  int StartingSpeed() const { return Replaying() ? player_.Game().speed : game_.speed; }
  // How a game of the run ended, for the platform between two games.
  struct GameEnd {
    Result result;           // with the game's figures when the game tells them
    GameLine game;           // which game it was
    long long ms = 0;        // its time in play (PlayTime)
  };
  // One game, one recording: at the pump after a live Yes to the play-again
  // question, or after AskTheDay, the recording in progress (if any) ends
  // with the game's result, and `next` is told how the game ended and which
  // begins, to start its recording (RecordNext) or not. Without it a run is
  // one recording (--record), and the day is not asked.
  void OnNextGame(std::function<void(const GameEnd& ended, const GameLine& next)> next) { next_ = std::move(next); }
  // The next game's recording, in `next`: it begins with the run's own frame
  // 0 (the start-up's readings), which the game's state line then replaces.
  bool RecordNext(const std::string& path, const std::string& gameVersion, std::string& error, const GameLine& game) {
    return recorder_.Start(path, gameVersion, error, game, &start_);
  }
  // The day's game next, at the next pump: the game in progress ends, and
  // the state the program started in is put back (the platform's clock must
  // then read on from StartClock: a game line without a state begins as the
  // program does). false where a run is one recording, or in a replay.
  bool AskTheDay(const std::string& day);
  // The same for a game begun at speed level `level` (the how-to-play card's
  // choice), from the program's start as the day's is; the run's games after
  // it begin there too. false where a run is one recording, or in a replay.
  bool AskTheSpeed(int level);
  // Whether AskTheDay can be: each game is one recording, and none plays back.
  bool OffersTheDay() const { return next_ && !player_.Active(); }
  // Play on from here, between a pump's NextFrame and its Input: the replay
  // ends at the pass on show and the game goes on live from its state.
  // `begin` is given the game line of the game played on (`source` names
  // the file it came from) and the replay's last clock reading, which the
  // live clock must read on from; it starts the recording (RecordNext) and
  // sets OnNextGame for the games that follow. false (nothing changed) when
  // no replay can be taken over now: none plays, it cannot be sought, a
  // seek is under way, or no game is in play at the pass on show.
  bool TakeOver(const std::string& source, const std::function<void(const GameLine&, long long)>& begin);
  // The last clock reading the program's start made, before its first pump.
  long long StartClock() const { return start_.clock.empty() ? 0 : start_.clock.back(); }
  // The game in progress as it would end now.
  GameEnd Ending() const;
  // A recording that must not replace a file of its name: at the end it
  // goes to the first free one of these (Writer::PlaceAtAFreeName).
  void PlaceAtAFreeName(std::function<std::string(int)> nameFor) { recorder_.PlaceAtAFreeName(std::move(nameFor)); }
  // Where the recording is, once Finish has put it in place.
  const std::string& RecordedPath() const { return recorder_.Path(); }
  // Where it is being written until then (its working file).
  const std::string& RecordingFile() const { return recorder_.WorkingPath(); }
  bool Replay(const std::string& path, std::string& error) {
    result_.reset();
    viewer_.Reset();
    return player_.Start(path, error);
  }
  bool Replaying() const { return player_.Active(); }
  // The game's state doors, for the viewer: before Replay.
  void OfferGameState(const GameStateDoors& doors) { viewer_.Offer(doors); }
  Viewer& View() { return viewer_; }
  const Viewer& View() const { return viewer_; }
  // At each PumpEvents, first: the frame before is complete (and, between
  // two games, the next one's recording begins).
  void NextFrame();
  // A frame's input, after NextFrame: `live` holds the keys, typed
  // characters, pointer and close flag the platform has. A replay puts the
  // recorded ones in their place (false when it has no frame left); a
  // recording keeps them.
  bool Input(Frame& live);
  long long Clock(long long live);
  unsigned Seed(unsigned live);
  int Draw(int live);
  bool Answer(bool live);
  // After each pass of the frame loop.
  void Checkpoint(uint64_t digest);
  // After the last pass: what the game ended with (its figures as the game's
  // doors tell them).
  void SetResult(Result result) {
    if (!result.figures) result.figures = figures_;
    recorder_.SetResult(result);
    result_ = result;
  }
  // The game has ended: the recording is put in place, and a replay must
  // have ended there too unless the viewer stopped it.
  void Finish(bool stoppedByViewer) {
    recorder_.Finish();
    player_.Finish(stoppedByViewer, result_);
  }
  // "" while all is well, else what went wrong (see Recorder and Player).
  const std::string& RecordingProblem() const { return recorder_.Problem(); }
  const std::string& ReplayProblem() const { return player_.Problem(); }
  bool ReplayUnfinished() const { return player_.Unfinished(); }
  int DigestsChecked() const { return player_.DigestsChecked(); }
  // The recording's frame the game is in (0 before the first).
  long long ReplayFrame() const { return player_.FrameNumber(); }
  // Which game the recording holds; whether it says so (format 6 on).
  const GameLine& ReplayGame() const { return player_.Game(); }
  bool ReplaySaysItsGame() const { return player_.Format() >= kFirstGameLineFormat; }
  // A replay's time in play so far (to the frame read last), and in all.
  long long ReplayPlayedMs() const { return player_.PlayedMs(); }
  long long ReplayRecordedMs() const { return player_.RecordedMs(); }

 private:
  void BetweenGames(const GameLine& next);
  void BeginGame(const GameLine& game);  // the tallies of the game in progress begin again
  bool BeginFromState(const std::vector<unsigned char>& state);
  Recorder recorder_;
  Player player_;
  std::optional<Result> result_;  // what this run's game ended with
  Viewer viewer_;
  std::function<void(const GameEnd&, const GameLine&)> next_;
  Frame start_;                       // what the program's start read, before its first pump
  std::vector<unsigned char> startState_;  // the state it left
  bool started_ = false;              // the first pump has come
  bool yes_ = false;                  // a live Yes: a new game follows
  std::optional<std::string> day_;    // AskTheDay's
  std::optional<int> speed_;          // AskTheSpeed's
  GameLine game_;                     // the game in progress
  int runSpeed_ = 1;                  // SetRunSpeed's
  std::optional<GameFigures> figures_;  // the game's, after the last pass
  PlayTime played_;                   // the game in progress's
  bool clockRead_ = false;            // the frame in progress has read the clock
};

}  // namespace journal
