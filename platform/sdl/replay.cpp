// Recording a run's inputs, and playing a recording back, on the real
// platform. The journal does the bookkeeping; this file says where each
// input enters.
#include "replay.h"

#include <ctime>

#include "files.h"
#include "platform/journal/journal.h"
#include "platform/journal/kept.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "settings.h"
#include "viewer.h"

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
std::string recordPath, recordVersion;  // asked for, not started yet
std::string recordProblem;
bool keepAsked = false;   // KeepGames: this run goes into the kept games
std::string keptPath;     // the kept game being recorded
bool keptProblemSaid = false;

// A kept game is the player's convenience: whatever goes wrong is said once
// and the game plays on unrecorded.
void StartKeeping() {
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
    } else if (Journal().Record(path, recordVersion, why)) {
      keptPath = path;
      // Another copy started in the same second may have chosen the same
      // name meanwhile: the game that ends second takes the next one.
      Journal().PlaceAtAFreeName([folder, started, attempt](int n) {
        return os::JoinPath(folder, journal::KeptName(started, attempt + n - 1));
      });
    }
  }
  if (keptPath.empty()) {
    Say("this game is not kept: " + why);
    keptProblemSaid = true;
  }
}

}  // namespace

bool StartRecording() {
  if (recordPath.empty() && keepAsked && !Journal().Replaying() && PlayerSettings().keepReplays) StartKeeping();
  if (recordPath.empty()) return true;
  std::string error;
  const bool ok = Journal().Record(recordPath, recordVersion, error);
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

void FinishJournal(bool stoppedByViewer) {
  Journal().Finish(stoppedByViewer);
  if (checking && Journal().Replaying()) Checks().Tell(Journal(), Journal().ReplayFrame(), stoppedByViewer);
  RecordingWritten();
  if (keptPath.empty()) return;
  journal::Rotate(os::ParentFolder(keptPath), Journal().RecordedPath(), journal::kKeptGamesMax,
                  journal::kKeptBytesMax);
  keptPath.clear();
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

void PlayReplayThrough() { ViewerPlaysThrough(); }

bool CheckReplay() {
  checking = true;
  ViewerPlaysThrough();
  return true;
}

void OfferGameState(const GameStateDoors& doors) { Journal().OfferGameState(doors); }

void KeepGames(const char* gameVersion) {
  keepAsked = true;
  recordVersion = gameVersion;
}

bool ReplayFrom(const char* path) {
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
  Journal().SetResult({score, speedLevel});
  Checks().Result(score, speedLevel);
}

const char* ReplayProblem() {
  return (!Checks().Problem().empty() ? Checks().Problem() : Journal().ReplayProblem()).c_str();
}

const char* RecordingProblem() { return recordProblem.c_str(); }
