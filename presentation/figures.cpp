// The game's figures, for the end of a game and the kept games' list: the
// swaps are counted where the player swaps, the rest read from the rules'
// records after each pass.
#include <algorithm>

#include "presentation.h"
#include "rules/rules.h"

namespace {

constexpr int kPointsPerClear = 100;  // Clear's: a score is its panels cleared

}  // namespace

GameFigures figures;

void ResetFigures() { figures = GameFigures{}; }

void SwapCounted() {
  const Cell& left = CellAt(cursorColumn, cursorRow + 1);
  const Cell& right = CellAt(cursorColumn + 1, cursorRow + 1);
  const int wasLeft = left.kind, wasRight = right.kind;
  SwapAtCursor();
  if (wasLeft != wasRight && left.kind == wasRight) ++figures.swaps;
}

GameFigures UpdateFigures() {
  // Between two steps the cells the last one matched keep their mark: all
  // of them are that step's group, tagged in it and not yet erased.
  int group = 0, tag = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = kFirstPlayRow; r <= kLastPlayRow; ++r)
      if (CellAt(c, r).matched == 1) {
        ++group;
        tag = std::max(tag, CellAt(c, r).groupTag);
      }
  figures.largestGroup = std::max(figures.largestGroup, group);
  figures.longestChain = std::max(figures.longestChain, tag);
  figures.cleared = score / kPointsPerClear;
  return figures;
}
