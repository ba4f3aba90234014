// The resolution step: one pass over the playable rows per call.
#include "platform/platform.h"
#include "rules.h"

namespace {

enum : int { kFall = 1, kClear = 2, kTag = 3, kErase = 4 };

// Later tests override earlier ones: erase beats clear beats tag beats fall.
int ChooseAction(int c, int r) {
  const Cell& cell = CellAt(c, r);
  int action = 0;
  if (CellAt(c, r - 1).kind == 0 && IsPanel(cell.kind)) action = kFall;
  if (cell.matched == 1 && cell.groupTag == 0) {
    PlaySound(assetTable[kSlotTagSound], PlayMode::Once);  // once per tagged cell
    action = kTag;
  }
  // clearCounter rises with every clear in this same pass, so this test can
  // change from one marker to the next.
  if (IsMarker(cell.kind) && PeekQueue(0) != clearCounter) action = kClear;
  if (cell.groupTag == PeekQueue(0)) action = kErase;
  return action;
}

void Clear(Cell& cell) {
  score += 100;
  cell.kind = 0;
  if (score % 1000 == 0) ++speedLevel;
  if (speedLevel >= 100) speedLevel = kMaxSpeedLevel;
  ++clearCounter;
}

void Tag(Cell& cell, bool& tagGiven) {
  if (!tagGiven) {
    if (PeekQueue(0) == -1) {
      currentTag = 1;
      clearCounter = 1;
    } else {
      currentTag = PeekQueue(-1) + 1;  // a chain continues the numbering
    }
  }
  cell.groupTag = currentTag;
  AppendQueue(currentTag);
  tagGiven = true;
}

void Erase(Cell& cell, bool& erasedOne) {
  if (!erasedOne) {
    cell.kind = cell.groupTag * 100;
    cell.groupTag = 0;
    PlaySound(assetTable[kSlotEraseSound], PlayMode::Once);
    PopFront();
  }
  erasedOne = true;
}

}  // namespace

int DropCell(int c, int r) {
  const Cell moved = CellAt(c, r);
  CellAt(c, r) = CellAt(c, r - 1);
  CellAt(c, r - 1) = moved;
  return 1;
}

int ResolveStep() {
  FindMatches();
  bool tagGiven = false;
  bool erasedOne = false;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = kFirstPlayRow; r <= kLastPlayRow; ++r) {
      Cell& cell = CellAt(c, r);
      cell.action = ChooseAction(c, r);
      cell.justFell = 0;
      switch (cell.action) {
        case kFall: {
          DropCell(c, r);
          Cell& fallen = CellAt(c, r - 1);
          fallen.action = 0;
          fallen.justFell = 1;
          break;
        }
        case kClear: Clear(cell); break;
        case kTag: Tag(cell, tagGiven); break;
        case kErase: Erase(cell, erasedOne); break;
        default: break;
      }
      cell.action = 0;
    }
  }
  return 1;
}
