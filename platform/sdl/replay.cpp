// Recording a run's inputs, and playing a recording back, on the real
// platform. The journal does the bookkeeping; this file says where each
// input enters.
#include "files.h"
#include "platform/journal/journal.h"
#include "platform/platform.h"
#include "sdl_internal.h"

namespace sdl {

journal::Recorder& Recording() {
  static journal::Recorder recorder;
  return recorder;
}

journal::Player& Playback() {
  static journal::Player player;
  return player;
}

}  // namespace sdl

using namespace sdl;

bool RecordTo(const char* path, const char* gameVersion) {
  std::string error;
  if (Recording().Start(path, gameVersion, error)) return true;
  Say("cannot record: " + error);
  return false;
}

bool ReplayFrom(const char* path) {
  std::string error;
  if (Playback().Start(path, error)) return true;
  Say("cannot replay " + error);
  return false;
}

void CheckpointFrame(uint64_t stateDigest) {
  if (Playback().Active()) Playback().Checkpoint(stateDigest);
  if (Recording().Active()) Recording().Checkpoint(stateDigest);
}

const char* ReplayProblem() { return Playback().Problem().c_str(); }
