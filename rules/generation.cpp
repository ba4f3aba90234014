// Panel generation: random kinds, never three equal in a row of drawing order.
#include "platform/platform.h"
#include "rules.h"

namespace {

// The (previous kind, run length) pair that both fills carry along.
struct Run {
  int previous = 0;
  int length = 1;
};

// Draws until the kind would not make a third equal one in a row.
int DrawKind(Run& run) {
  for (;;) {
    int kind = RandomInt() % 4 + 1;
    if (kind != run.previous) {
      run.previous = kind;
      run.length = 1;
      return kind;
    }
    // The length stays above 2 while equal kinds keep coming, so every
    // further equal draw is refused too.
    if (++run.length <= 2) return kind;
  }
}

}  // namespace

void FillBoard() {
  Run run;  // one run for the whole fill: it continues across row ends
  for (int r = 1; r <= kLastPlayRow; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      Cell& cell = CellAt(c, r);
      cell.action = cell.spare = cell.kind = cell.matched = cell.groupTag = 0;
      if (r <= kFilledRows) cell.kind = DrawKind(run);
    }
  }
}

void FillStagingRow() {
  Run run;
  for (int c = kColumns - 1; c >= 0; --c) CellAt(c, kStagingRow).kind = DrawKind(run);
}
