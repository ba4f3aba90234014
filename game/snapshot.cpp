// The game's whole state as a value: what a replay's viewer keeps every
// second of a recording and puts back to seek. Every record the rules and
// the presentation change, and nothing of the platform's (the asset table's
// handles stay those loaded now).
#include <algorithm>
#include <cstring>

#include "game.h"
#include "game/invariants.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

namespace {

// The records in one list, so that saving and restoring cannot disagree. The
// pointer's drag goes through `pointer`, its own door's bytes.
using PointerBytes = unsigned char[kPointerStateBytes];
template <typename Visit>
void EachRecord(PointerBytes& pointer, Visit visit) {
  visit(&board, sizeof board);
  visit(&eraseQueue, sizeof eraseQueue);
  visit(&assetTable[kSlotScore], sizeof(int) * (kSlotTopOut - kSlotScore + 1));
  visit(&newGameValues, sizeof newGameValues);
  visit(&carriedValues, sizeof carriedValues);
  visit(keyHold, sizeof keyHold);
  visit(pointer, sizeof pointer);
  visit(&figures, sizeof figures);  // last: a state kept before the figures ends without them
}
static_assert(kSlotGameState == kSlotScore + 1 && kSlotRiseOffset == kSlotScore + 2 && kSlotTopOut == kSlotScore + 3,
              "the four game values sit side by side in the asset table");

// Mostly zeros (empty cells, keys up): a zero byte and its run's length.
void Pack(const unsigned char* data, size_t size, std::vector<unsigned char>& out) {
  for (size_t i = 0; i < size;) {
    if (data[i] != 0) {
      out.push_back(data[i++]);
      continue;
    }
    size_t run = 0;
    while (i < size && data[i] == 0 && run < 255) ++i, ++run;
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(run));
  }
}

// `total` bytes unpacked from `in` at `at` into `out`; false when they are not there.
bool Unpack(const std::vector<unsigned char>& in, size_t& at, unsigned char* out, size_t total) {
  size_t filled = 0;
  while (filled < total) {
    if (at >= in.size()) return false;
    if (in[at] != 0) {
      out[filled++] = in[at++];
      continue;
    }
    if (at + 1 >= in.size() || in[at + 1] == 0 || filled + in[at + 1] > total) return false;
    std::memset(out + filled, 0, in[at + 1]);
    filled += in[at + 1];
    at += 2;
  }
  return true;
}

void SaveState(std::vector<unsigned char>& bytes) {
  std::vector<unsigned char> whole;
  PointerBytes pointer;
  SavePointerState(pointer);
  EachRecord(pointer, [&](const void* record, size_t size) {
    const auto* p = static_cast<const unsigned char*>(record);
    whole.insert(whole.end(), p, p + size);
  });
  Pack(whole.data(), whole.size(), bytes);
}

bool RestoreState(const std::vector<unsigned char>& bytes) {
  PointerBytes pointer;
  size_t total = 0;
  EachRecord(pointer, [&](const void*, size_t size) { total += size; });
  std::vector<unsigned char> whole(total);
  size_t at = 0;
  if (!Unpack(bytes, at, whole.data(), total) || at != bytes.size()) {
    // A state kept before the game counted its figures: none counted yet.
    at = 0;
    std::fill(whole.begin(), whole.end(), 0);
    if (!Unpack(bytes, at, whole.data(), total - sizeof figures) || at != bytes.size()) return false;
  }
  size_t from = 0;
  EachRecord(pointer, [&](void* record, size_t size) {
    std::memcpy(record, whole.data() + from, size);
    from += size;
  });
  RestorePointerState(pointer);
  return true;
}

int ChainInProgress() { return QueueEmpty() ? 0 : PeekQueue(-1); }

void Result(int& points, int& level) {
  points = score;
  level = speedLevel;
}

}  // namespace

// A game in play put back from a file: what dealing it gave besides the state.
void Resume() {
  assetTable[0] = 0;
  LoadAssets();
  PlaySound(assetTable[kSlotMusic], PlayMode::Loop);
}

GameStateDoors GameState() {
  return GameStateDoors{SaveState, RestoreState, ChainInProgress, CheckHandedState, Result, UpdateFigures, Resume};
}
