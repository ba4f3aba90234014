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

journal::Recorder& Recording() { return Journal().recorder; }

journal::Player& Playback() { return Journal().player; }

namespace {

std::string recordPath, recordVersion;  // asked for, not started yet
std::string recordProblem;

}  // namespace

bool StartRecording() {
  if (recordPath.empty()) return true;
  std::string error;
  const bool ok = Recording().Start(recordPath, recordVersion, error);
  if (!ok) Say("cannot record: " + error);
  recordPath.clear();
  return ok;
}

void RecordingWritten() {
  if (!Recording().Problem().empty() && recordProblem.empty()) {
    recordProblem = Recording().Problem();
    Say(recordProblem);
  }
}

void FinishRecording() {
  Recording().Finish();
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
  if (!Playback().Start(path, error)) {
    Say("cannot replay " + error);  // the reader escapes what the file holds
    return false;
  }
  if (Playback().Unfinished())
    Say("replay " + journal::Printable(path, 4096) + ": an unfinished recording, played as far as it goes");
  return true;
}

void CheckpointFrame(uint64_t stateDigest) {
  Journal().Checkpoint(stateDigest);
}

const char* ReplayProblem() { return Playback().Problem().c_str(); }

const char* RecordingProblem() { return recordProblem.c_str(); }
