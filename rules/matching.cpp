// Match detection: every line is found from its middle cell.
#include "rules.h"

namespace {

// A cell may join a line unless it is still falling or already in a group.
bool Free(const Cell& cell) { return cell.justFell == 0 && cell.groupTag == 0; }

void MarkThree(Cell& a, Cell& b, Cell& c) { a.matched = b.matched = c.matched = 1; }

}  // namespace

void FindMatches() {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r <= kLastPlayRow; ++r) CellAt(c, r).matched = 0;

  for (int c = 0; c < kColumns; ++c) {
    for (int r = kFirstPlayRow; r <= kLastPlayRow; ++r) {
      Cell& mid = CellAt(c, r);
      const int k = mid.kind;
      if (!IsPanel(k)) continue;
      // Bounds first: columns 0 and 5 have no horizontal neighbour outside.
      if (c >= 1 && c <= kColumns - 2) {
        Cell& left = CellAt(c - 1, r);
        Cell& right = CellAt(c + 1, r);
        if (left.kind == k && right.kind == k && Free(left) && Free(mid) && Free(right))
          MarkThree(left, mid, right);
      }
      // Row 2 is never a vertical middle, so the incoming row stays out.
      if (r >= kFirstPlayRow + 1) {
        Cell& below = CellAt(c, r - 1);
        Cell& above = CellAt(c, r + 1);  // row 20 at most, always empty
        if (below.kind == k && above.kind == k && Free(below) && Free(mid) && Free(above))
          MarkThree(below, mid, above);
      }
    }
  }
}
