// The pointer turned into the keys' moves: a press on a panel puts the
// cursor on it and its neighbour; dragging it sideways swaps it along its
// row by how far the pointer has travelled since the press: half a panel
// one way swaps it with the neighbour on that side, and each further
// panel's width once more, in the frame the distance is reached. Where the
// press landed in the panel does not matter, and a slip of less than half a
// panel (a tap's wobble is a fifth at most) swaps nothing. Everything goes
// through the rules' own cursor moves and swap, so a game played by pointer
// obeys the same rules as one played by keys.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "presentation.h"
#include "rules/rules.h"

namespace {

// The drag in progress: the held panel's column now and when pressed, and
// the press's x (its row is the cursor's, which the rules carry up as the
// stack rises).
struct Drag {
  bool active = false;
  int column = 0;
  int pressColumn = 0;
  int pressX = 0;
};
Drag drag;

// The cursor row whose panels cover drawing-area y (the cursor on row r
// covers board row r + 1), or 0 where no cursor can stand (the incoming row).
int CursorRowAt(int y) {
  const int row = RowAt(y, panelSize, riseOffset) - 1;
  return row <= TopCursorRow() ? row : 0;
}

// The columns a drag of dx pixels has carried its panel: the first at half
// a panel, then one more for each further panel's width.
int PanelsTravelled(int dx) {
  const int n = (std::abs(dx) + panelSize / 2) / panelSize;
  return dx < 0 ? -n : n;
}

void PutCursor(int column, int row) {
  while (cursorColumn > column) MoveCursorLeft();
  while (cursorColumn < column) MoveCursorRight();
  while (cursorRow > row) MoveCursorDown();
  while (cursorRow < row) MoveCursorUp();
}

// Swaps the cells at column and column + 1 of the cursor's row; false when
// the rules refused (the two kinds are as they were while they differed).
bool SwapPair(int column) {
  PutCursor(column, cursorRow);
  const Cell& left = CellAt(column, cursorRow + 1);
  const Cell& right = CellAt(column + 1, cursorRow + 1);
  const int wasLeft = left.kind, wasRight = right.kind;
  SwapCounted();
  return wasLeft == wasRight || left.kind != wasLeft;
}

// The column a drag carries its panel to with the pointer at x: no further
// than the well's edge columns.
int Target(const PointerInput& p, int x) {
  const int target = p.swapsAtEdges ? ColumnAt(x, panelSize) : drag.pressColumn + PanelsTravelled(x - drag.pressX);
  return target < 0 ? 0 : target >= kColumns ? kColumns - 1 : target;
}

// Tells the platform over which stretch of the picture the held panel stays
// where it is: moves within it can wait for the next frame.
void TellQuietStretch(const PointerInput& p) {
  if (!drag.active) return PointerQuietBetween(INT_MIN, INT_MAX);
  int left = p.x, right = p.x + 1;
  while (left > 0 && Target(p, left - 1) == drag.column) --left;
  while (right < kScreenWidth && Target(p, right) == drag.column) ++right;
  PointerQuietBetween(left > 0 ? left : INT_MIN, right < kScreenWidth ? right : INT_MAX);
}

}  // namespace

void ResetPointer() { drag = Drag{}; }

static_assert(sizeof(Drag) <= kPointerStateBytes, "the drag's state outgrew its bytes");

void SavePointerState(unsigned char (&bytes)[kPointerStateBytes]) {
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, &drag, sizeof drag);
}

void RestorePointerState(const unsigned char (&bytes)[kPointerStateBytes]) { std::memcpy(&drag, bytes, sizeof drag); }

bool PointerStateSound() {
  unsigned char active = 0;
  std::memcpy(&active, &drag.active, 1);
  const auto column = [](int c) { return c >= 0 && c < kColumns; };
  return active <= 1 && column(drag.column) && column(drag.pressColumn) && drag.pressX >= 0 && drag.pressX <= 65535;
}

namespace {

void Follow(const PointerInput& p) {
  if (gameState != kStatePlaying) drag.active = false;  // a new game holds nothing
  if (p.pressed) {
    drag.active = false;
    const int column = ColumnAt(p.pressX, panelSize), row = CursorRowAt(p.pressY);
    if (column >= 0 && column < kColumns && row > 0) {
      PutCursor(column < kColumns - 1 ? column : kColumns - 2, row);
      // An empty cell holds nothing to drag.
      drag.active = CellAt(column, row + 1).kind != 0;
      drag.column = drag.pressColumn = column;
      drag.pressX = p.pressX;
    }
  }
  if (!drag.active) return;
  // Neither held nor let go: the platform forgot the pointer (a pause, the
  // focus lost, the picture placed anew) and knows no place for it. The
  // drag ends where it stands; no place is made up for the panel.
  if (!p.held && !p.released) {
    drag.active = false;
    return;
  }
  const int target = Target(p, p.x);
  while (drag.active && drag.column != target) {
    const int step = target > drag.column ? 1 : -1;
    // A refused swap lets the panel go: the finger holds nothing after it.
    drag.active = SwapPair(step > 0 ? drag.column : drag.column - 1);
    drag.column += step;
  }
  if (!p.held) drag.active = false;
}

}  // namespace

void HandlePointer() {
  PointerInput p;
  ReadPointer(p);
  Follow(p);
  TellQuietStretch(p);
}
