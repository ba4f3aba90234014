// libFuzzer target: the input becomes a board, an erase queue and game values
// set up in the first frame of play, then a run of frames with key presses,
// typed characters and clock steps, on the real loop and the scripted
// platform. A broken invariant aborts with its description.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/fixtures/board_fixture.h"
#include "tests/soak/drive.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Take() { return at < size ? data[at++] : -1; }
};

// A consistent position: kinds 0..4 and erased markers, some panels tagged
// with the queue holding one entry per tagged cell in tag order.
void SetUpBoard(Bytes& in) {
  fixture::EmptyRows(0, kRows - 1);
  ClearQueue();
  const int level = in.Take();
  speedLevel = level < 0 ? 1 : 1 + level % kMaxSpeedLevel;
  score = (speedLevel - 1) * 1000 + std::max(0, in.Take()) % 10 * 100;
  clearCounter = 1 + std::max(0, in.Take()) % 12;
  riseOffset = std::max(0, in.Take()) % panelSize;
  cursorColumn = std::max(0, in.Take()) % (kColumns - 1);
  cursorRow = 1 + std::max(0, in.Take()) % TopCursorRow();
  const int rows = std::max(0, in.Take()) % (kLastPlayRow - kFirstPlayRow + 1);
  for (int c = 0; c < kColumns; ++c) CellAt(c, kIncomingRow).kind = 1 + std::max(0, in.Take()) % 4;
  std::vector<int> tags;
  for (int r = kFirstPlayRow; r < kFirstPlayRow + rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int b = in.Take();
      if (b < 0) break;
      Cell& cell = CellAt(c, r);
      const int kind = b % 8;
      if (kind <= 4) {
        cell.kind = kind;
      } else if (kind == 5) {
        cell.kind = (1 + (b >> 3) % 3) * 100;  // an erased marker
      } else {
        cell.kind = 1 + (b >> 3) % 4;
        cell.groupTag = 1 + (b >> 5) % 3;
        tags.push_back(cell.groupTag);
      }
      cell.justFell = cell.kind != 0 && (b & 0x40) != 0 && cell.groupTag == 0;
    }
  }
  std::sort(tags.begin(), tags.end());
  for (int tag : tags) AppendQueue(tag);
  currentTag = tags.empty() ? 0 : tags.back();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  // Dry input idles: the last choice of each question is the quiet one.
  const drive::Source next = [&](int n) {
    const int b = in.Take();
    return b < 0 || n <= 1 ? n - 1 : b % n;
  };
  const auto setUp = [&](int program, int frame) {
    if (program == 0 && frame == 1) SetUpBoard(in);
  };
  const drive::Result r = drive::Run(static_cast<long long>(size) + 120, next, setUp);
  if (!r.broken.empty()) {
    std::fprintf(stderr, "invariant broken at frame %lld: %s\n", r.brokenAt, r.broken.c_str());
    std::abort();
  }
  return 0;
}
