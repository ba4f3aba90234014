// A player for recorded test games: finds a swap that completes a line and
// walks the cursor there, one arrow press at a time, as a person at the
// keyboard would; pulls the stack up when it runs low. Feeds the scripted
// platform's keys and typed characters, nothing else.
#pragma once

#include "platform/scripted/scripted_platform.h"
#include "rules/rules.h"

namespace bot {

// The kind at (c, r) after swapping the cursor pair at row r0, columns c0 and
// c0 + 1; a plain read elsewhere. Lines never count tagged or falling cells.
inline int KindAfterSwap(int c, int r, int c0, int r0) {
  if (c < 0 || c >= kColumns || r < kFirstPlayRow || r > kLastPlayRow) return -1;
  int from = c;
  if (r == r0 && c == c0) from = c0 + 1;
  if (r == r0 && c == c0 + 1) from = c0;
  const Cell& cell = CellAt(from, r);
  if (cell.groupTag != 0 || cell.justFell != 0 || !IsPanel(cell.kind)) return -1;
  // A panel over a gap falls before it can match.
  int below = c;
  if (r - 1 == r0 && c == c0) below = c0 + 1;
  if (r - 1 == r0 && c == c0 + 1) below = c0;
  if (CellAt(below, r - 1).kind == 0) return -1;
  return cell.kind;
}

inline bool CompletesLine(int c, int r, int c0, int r0) {
  const int k = KindAfterSwap(c, r, c0, r0);
  if (k <= 0) return false;
  auto same = [&](int dc, int dr) { return KindAfterSwap(c + dc, r + dr, c0, r0) == k; };
  return (same(-1, 0) && same(1, 0)) || (same(-2, 0) && same(-1, 0)) || (same(1, 0) && same(2, 0)) ||
         (same(0, -1) && same(0, 1)) || (same(0, -2) && same(0, -1)) || (same(0, 1) && same(0, 2));
}

// A cursor position (column, cursor row) whose swap completes a line.
inline bool FindSwap(int& column, int& row) {
  for (int cr = TopCursorRow() - 1; cr >= 1; --cr) {  // highest first: keeps the stack low
    const int r = cr + 1;
    for (int c = 0; c < kColumns - 1; ++c) {
      const Cell& l = CellAt(c, r);
      const Cell& rt = CellAt(c + 1, r);
      if (!IsSwappable(l.kind) || !IsSwappable(rt.kind) || l.groupTag != 0 || rt.groupTag != 0) continue;
      if (l.kind == rt.kind) continue;
      if (CompletesLine(c, r, c, r) || CompletesLine(c + 1, r, c, r)) {
        column = c;
        row = cr;
        return true;
      }
    }
  }
  return false;
}

inline int StackHeight() {
  for (int r = kLastPlayRow; r >= kFirstPlayRow; --r)
    for (int c = 0; c < kColumns; ++c)
      if (CellAt(c, r).kind != 0) return r;
  return 0;
}

// One frame of play: call at the start of every frame.
inline void Play(int frame, bool swaps, int raiseBelow) {
  script::State& s = script::state();
  for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown}) s.keyDown[key] = false;
  if (frame % 2 == 1) return;  // keys released every other frame, so each press counts
  int column = 0, row = 0;
  if (swaps && FindSwap(column, row)) {
    if (column < cursorColumn) s.keyDown[kKeyLeft] = true;
    else if (column > cursorColumn) s.keyDown[kKeyRight] = true;
    else if (row < cursorRow) s.keyDown[kKeyDown] = true;
    else if (row > cursorRow) s.keyDown[kKeyUp] = true;
    else s.chars.push_back('a');
    return;
  }
  if (StackHeight() < raiseBelow && frame % 8 == 0) s.chars.push_back('q');
}

}  // namespace bot
