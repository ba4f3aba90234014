// Recording a run's inputs, and playing a recording back, on the real
// platform. The journal does the bookkeeping; this file says where each
// input enters.
#include "replay.h"

#include "files.h"
#include "platform/journal/journal.h"
#include "platform/platform.h"

namespace sdl {

journal::Session& Journal() {
  static journal::Session session;
  return session;
}

namespace {

std::string recordPath, recordVersion;  // asked for, not started yet
std::string recordProblem;

}  // namespace

bool StartRecording() {
  if (recordPath.empty()) return true;
  std::string error;
  const bool ok = Journal().Record(recordPath, recordVersion, error);
  if (!ok) Say("cannot record: " + error);
  recordPath.clear();
  return ok;
}

void RecordingWritten() {
  if (!Journal().RecordingProblem().empty() && recordProblem.empty()) {
    recordProblem = Journal().RecordingProblem();
    Say(recordProblem);
  }
}

void FinishJournal(bool stoppedByViewer) {
  Journal().Finish(stoppedByViewer);
  RecordingWritten();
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

bool ReplayFrom(const char* path) {
  std::string error;
  if (!Journal().Replay(path, error)) {
    Say("cannot replay " + error);  // the reader escapes what the file holds
    return false;
  }
  if (Journal().ReplayUnfinished())
    Say("replay " + journal::Printable(path, 4096) + ": an unfinished recording, played as far as it goes");
  return true;
}

void CheckpointFrame(uint64_t stateDigest) {
  Journal().Checkpoint(stateDigest);
}

const char* ReplayProblem() { return Journal().ReplayProblem().c_str(); }

const char* RecordingProblem() { return recordProblem.c_str(); }
