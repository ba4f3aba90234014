// The player's cursor, swap and manual raise.
#include "platform/platform.h"
#include "rules.h"

void MoveCursorLeft() {
  if (cursorColumn > 0) --cursorColumn;
}

void MoveCursorRight() {
  if (cursorColumn < kColumns - 2) ++cursorColumn;
}

void MoveCursorDown() {
  if (cursorRow > 1) --cursorRow;
}

void MoveCursorUp() {
  if (cursorRow < TopCursorRow()) ++cursorRow;
}

void SwapAtCursor() {
  Cell& left = CellAt(cursorColumn, cursorRow + 1);
  Cell& right = CellAt(cursorColumn + 1, cursorRow + 1);
  if (!IsSwappable(left.kind) || !IsSwappable(right.kind)) return;
  if (left.groupTag != 0 || right.groupTag != 0) return;
  // Only the kinds move; justFell and the rest belong to the positions.
  const int kind = left.kind;
  left.kind = right.kind;
  right.kind = kind;
  if (left.kind != 0 || right.kind != 0) PlaySound(assetTable[kSlotSwapSound], PlayMode::Once);
}

void RaiseNow() { riseOffset = panelSize - 1; }
