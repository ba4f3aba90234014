// Recording a run's inputs, and playing a recording back, on the real
// platform. The journal does the bookkeeping; this file says where each
// input enters.
#include "replay.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <utility>

#include "clock.h"
#include "files.h"
#include "overlays/day.h"
#include "overlays/end.h"
#include "platform/journal/day.h"
#include "platform/journal/journal.h"
#include "platform/journal/kept.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "settings.h"
#include "table.h"

namespace sdl {

journal::Session& Journal() {
  static journal::Session session;
  return session;
}

journal::Checker& Checks() {
  static journal::Checker checker;
  return checker;
}

namespace {

bool checking = false;
bool throughToEnd = false;
std::string recordPath, recordVersion;  // asked for, not started yet
std::string recordProblem;
bool keepAsked = false;   // KeepGames: this run goes into the kept games
std::string keptPath;     // the kept game being recorded
bool keptProblemSaid = false;

// A kept game is the player's convenience: whatever goes wrong is said once
// and the game plays on unrecorded. `first`: the run's first game.
void StartKeeping(const journal::GameLine& game, bool first) {
  std::string why;
  const std::string folder = journal::KeptFolder();
  if (folder.empty()) why = "no home folder";
  else if (os::MakePrivateFolder(folder, why)) {
    const long long started = static_cast<long long>(std::time(nullptr));
    int attempt = 1;
    const std::string name = journal::FreeKeptName(folder, started, &attempt);
    const std::string path = name.empty() ? "" : os::JoinPath(folder, name);
    if (path.empty()) {
      why = "no free name in " + folder;
    } else if (first ? Journal().Record(path, recordVersion, why, game)
                     : Journal().RecordNext(path, recordVersion, why, game)) {
      keptPath = path;
      os::TellRecording(Journal().RecordingFile());
      // Another copy started in the same second may have chosen the same
      // name meanwhile: the game that ends second takes the next one.
      Journal().PlaceAtAFreeName([folder, started, attempt](int n) {
        return os::JoinPath(folder, journal::KeptName(started, attempt + n - 1));
      });
    }
  }
  if (keptPath.empty() && !keptProblemSaid) {
    Say("this game is not kept: " + why);
    keptProblemSaid = true;
  }
}

std::string dayResult;  // the day's game's result line, once told
std::vector<std::string> dayLines;  // the same over the picture

// A day's game ended: its result, on stdout and over the picture, once.
void TellTheDay(const journal::Session::GameEnd& ended) {
  if (!ended.game.day || !dayResult.empty()) return;
  const long long seconds = ended.ms / 1000;
  char line[160];
  std::snprintf(line, sizeof line, "the day's game %s: score %d, speed %d, %lld:%02lld, longest chain %d",
                ended.game.day->c_str(), ended.result.score, ended.result.speedLevel, seconds / 60, seconds % 60,
                ended.result.figures ? ended.result.figures->longestChain : 0);
  dayResult = line;
  os::TellDayResult(line);
  std::printf("%s\n", line);
  std::fflush(stdout);
  // Over the picture in two short lines: the day is on the line below them.
  const auto text = [](const char* format, auto... values) {
    char shown[64];
    std::snprintf(shown, sizeof shown, format, values...);
    return std::string(shown);
  };
  dayLines = {text("SCORE %d  SPEED %d", ended.result.score, ended.result.speedLevel),
              text("TIME %lld:%02lld  LONGEST CHAIN %d", seconds / 60, seconds % 60,
                   ended.result.figures ? ended.result.figures->longestChain : 0)};
  ShowDayResult(dayLines);
  if (TableOffered() && !Journal().Replaying()) {
    dayLines.push_back("S: SEND IT TO THE TABLE");
    ShowDayResult(dayLines);
  }
}

// ... and beside the kept game, when it is kept (and to the table, if
// asked).
void KeepTheDay(const journal::Session::GameEnd& ended, const std::string& kept) {
  TellTheDay(ended);
  if (ended.game.day) SendWhenKept(kept);
  const std::string line = std::exchange(dayResult, "");
  if (line.empty() || kept.empty()) return;
  std::string why;
  if (!journal::KeepResultLine(kept, line, why)) Say("the day's result is not kept beside the game: " + why);
}

bool watchAsked = false;   // W at the question: the game that ended, watched at once
std::string gameToWatch;  // and where it was kept

// The game that ended is kept (put in place, the oldest rotated out).
void GameKept(const journal::Session::GameEnd& ended) {
  RecordingWritten();
  const std::string kept = keptPath.empty() || !Journal().RecordingProblem().empty() ? "" : Journal().RecordedPath();
  if (watchAsked) gameToWatch = kept;
  KeepTheDay(ended, kept);
  if (keptPath.empty()) return;
  // What was recorded, whole or (a write failed) as far as it went.
  const std::string path = kept.empty() ? Journal().RecordingFile() : kept;
  os::TellGameKept(path, journal::SummaryLine(journal::Summarize(path)));
  journal::Rotate(os::ParentFolder(keptPath), Journal().RecordedPath(), journal::kKeptGamesMax,
                  journal::kKeptBytesMax);
  keptPath.clear();
}

// Between two games of a run: the next begins its own recording. The day's
// game begins as the program does, its clock too.
void NextGame(const journal::Session::GameEnd& ended, const journal::GameLine& next) {
  GameKept(ended);
  if (next.state.empty()) ReadClockOnFrom(Journal().StartClock());
  if (keepAsked && PlayerSettings().keepReplays) StartKeeping(next, false);
}

}  // namespace

bool StartRecording() {
  const std::optional<std::string> day = AskedDay();
  journal::GameLine game;
  game.day = day;
  // Without --record each game of the run is a game of its own.
  if (recordPath.empty() && keepAsked && !Journal().Replaying()) Journal().OnNextGame(NextGame);
  if (recordPath.empty() && keepAsked && !Journal().Replaying() && PlayerSettings().keepReplays) StartKeeping(game, true);
  if (recordPath.empty()) return true;
  std::string error;
  const bool ok = Journal().Record(recordPath, recordVersion, error, game);
  if (!ok) Say("cannot record: " + error);
  recordPath.clear();
  return ok;
}

void RecordingWritten() {
  if (Journal().RecordingProblem().empty()) return;
  if (!keptPath.empty()) {
    if (!keptProblemSaid) Say("keeping this game: " + Journal().RecordingProblem());
    keptProblemSaid = true;
    return;
  }
  if (recordProblem.empty()) {
    recordProblem = Journal().RecordingProblem();
    Say(recordProblem);
  }
}

bool Checking() { return checking; }

bool PlaysThrough() { return throughToEnd; }

void FinishJournal(bool stoppedByViewer) {
  const journal::Session::GameEnd ended = Journal().Ending();
  Journal().Finish(stoppedByViewer);
  if (checking && Journal().Replaying()) Checks().Tell(Journal(), Journal().ReplayFrame(), stoppedByViewer);
  if (!Journal().Replaying()) GameKept(ended);
  else RecordingWritten();
}

bool WatchWhenKept() {
  if (keptPath.empty() || Journal().Replaying()) return false;
  watchAsked = true;
  return true;
}

void OfferToSend() {
  if (dayResult.empty() || !TableOffered() || SendAsked()) return;
  AskToSend();
  dayLines.back() = "SENT TO THE TABLE ONCE KEPT";
  ShowDayResult(dayLines);
}

namespace {

// The kept games' summaries, read once, at the first end of the run, for the
// bests; each game that ends in the run is added as it ends.
std::optional<std::vector<journal::Summary>> earlier;

void TellTheEnd(const journal::Session::GameEnd& ended) {
  if (!earlier) {
    earlier.emplace();
    std::string why;
    const std::string folder = journal::KeptFolder();
    for (const journal::KeptGame& g : folder.empty() ? std::vector<journal::KeptGame>{} : journal::KeptGames(folder, why))
      if (g.path != Journal().RecordingFile()) earlier->push_back(journal::Summarize(g.path));
  }
  journal::Summary game;
  game.ms = ended.ms;
  game.ended = true;
  game.result = ended.result;
  game.day = ended.game.day;
  game.speed = ended.game.speed;
  game.playedOn = ended.game.playedOn;
  std::string heading = journal::KindOf(game);
  for (char& c : heading) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string hint = keptPath.empty() ? "" : "W: WATCH IT";
  if (Journal().OffersTheDay()) hint += std::string(hint.empty() ? "" : "   ") + "D: TODAY'S GAME NEXT";
  ShowEndFigures(heading, journal::EndFigures(game, *earlier), hint);
  earlier->push_back(game);
}

}  // namespace

void GameOver() {
  if (Journal().Replaying() || checking) return;
  const journal::Session::GameEnd ended = Journal().Ending();
  TellTheDay(ended);
  TellTheEnd(ended);
}

namespace {
std::string replayPath;  // the recording played back
}  // namespace

bool TakeOverReplay() {
  if (!keepAsked || checking || throughToEnd) return false;
  return Journal().TakeOver(replayPath, [](const journal::GameLine& line, long long clock) {
    ReadClockOnFrom(clock);
    Journal().OnNextGame(NextGame);
    if (PlayerSettings().keepReplays) StartKeeping(line, false);
  });
}

bool PlayAtSpeedNow(int level) { return Journal().AskTheSpeed(level); }

bool PlayTheDayNow() {
  const long long now = static_cast<long long>(std::time(nullptr));
  const std::string day = journal::DayOf(now);
  long long midnight = 0;
  std::string why;
  if (!journal::DayMidnight(day, now, midnight, why) || !Journal().AskTheDay(day)) return false;
  AskDay(static_cast<unsigned>(midnight), day.c_str());
  return true;
}

}  // namespace sdl

using namespace sdl;

bool RecordTo(const char* path, const char* gameVersion) {
  std::string error;
  if (!journal::Writer::CheckTarget(path, error)) {
    Say("cannot record: " + error);
    return false;
  }
  recordPath = path;
  recordVersion = gameVersion;
  return true;
}

void PlayReplayThrough() { throughToEnd = true; }

void StartAtSpeed(int level) { Journal().SetRunSpeed(level); }

int StartingSpeed() { return Journal().StartingSpeed(); }

bool CheckReplay() {
  checking = true;
  throughToEnd = true;
  return true;
}

void OfferGameState(const GameStateDoors& doors) { Journal().OfferGameState(doors); }

void KeepGames(const char* gameVersion) {
  keepAsked = true;
  recordVersion = gameVersion;
}

bool ReplayFrom(const char* path) {
  replayPath = path;
  std::string error;
  if (!Journal().Replay(path, error)) {
    Say("cannot replay " + error);  // the reader escapes what the file holds
    if (checking) Checks().Tell(Journal(), 0, false, "cannot replay " + error);
    return false;
  }
  if (Journal().ReplayUnfinished())
    Say("replay " + journal::Printable(path, 4096) + ": an unfinished recording, played as far as it goes");
  return true;
}

void CheckpointFrame(uint64_t stateDigest) {
  Journal().Checkpoint(stateDigest);
}

void KeepResult(int score, int speedLevel) {
  Journal().SetResult({score, speedLevel, std::nullopt});
  Checks().Result(score, speedLevel);
}

const char* ReplayProblem() {
  return (!Checks().Problem().empty() ? Checks().Problem() : Journal().ReplayProblem()).c_str();
}

const char* RecordingProblem() { return recordProblem.c_str(); }

const char* GameToWatch() { return gameToWatch.c_str(); }
