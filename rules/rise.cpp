// The stack's rise, one pixel per tick, and the top-out test.
#include "platform/platform.h"
#include "rules.h"

void RiseTimer() {
  // The rise clock stands still while a group waits to be erased.
  if (QueueEmpty()) riseClock = ClockMs();
  // "Greater than 1" in truncating division: 2 x (100 - level) ms per tick.
  if ((riseClock - riseMark) / (100 - speedLevel) > 1) {
    ++riseOffset;
    if (riseOffset % panelSize == 0) {
      RaiseStack();
      riseOffset = 0;
    }
    if (riseOffset == 0) ++cursorRow;  // the cursor stays on the same panels
    if (cursorRow > TopCursorRow()) cursorRow = TopCursorRow();
    riseMark = riseClock;
  }
}

int RaiseStack() {
  FillStagingRow();
  for (int r = kLastPlayRow; r >= 1; --r)
    for (int c = 0; c < kColumns; ++c) CellAt(c, r) = CellAt(c, r - 1);
  return 0;
}

int IsToppedOut() {
  for (int c = 0; c < kColumns; ++c)
    if (CellAt(c, kTopOutRow).kind > 0) return -1;
  return 0;
}
