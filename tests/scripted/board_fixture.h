// Boards as small pictures: one string per row, six letters each.
//   .  empty        H S T C  heart, star, triangle, circle
//   1..9  erased marker of that tag (kind tag x 100)
#pragma once

#include <string>
#include <vector>

#include "rules/rules.h"

namespace fixture {

inline int KindOf(char ch) {
  switch (ch) {
    case 'H': return 1;
    case 'S': return 2;
    case 'T': return 3;
    case 'C': return 4;
    case '.': return 0;
    default: return (ch - '0') * 100;
  }
}

inline char LetterOf(int kind) {
  switch (kind) {
    case 0: return '.';
    case 1: return 'H';
    case 2: return 'S';
    case 3: return 'T';
    case 4: return 'C';
    default: return kind % 100 == 0 && kind / 100 <= 9 ? static_cast<char>('0' + kind / 100) : '?';
  }
}

// Writes the rows top first; the last string lands on row `bottom`. Only
// kinds are written; the other fields of those cells are zeroed.
inline void SetRows(int bottom, const std::vector<std::string>& rows) {
  const int top = bottom + static_cast<int>(rows.size()) - 1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    for (int c = 0; c < kColumns; ++c) CellAt(c, top - i) = Cell{0, 0, KindOf(rows[i][c]), 0, 0, 0};
}

// Rows top..bottom as strings, top first.
inline std::vector<std::string> Rows(int top, int bottom) {
  std::vector<std::string> out;
  for (int r = top; r >= bottom; --r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) row += LetterOf(CellAt(c, r).kind);
    out.push_back(row);
  }
  return out;
}

inline std::vector<int> Queue() { return std::vector<int>(eraseQueue.entry, eraseQueue.entry + eraseQueue.count); }

}  // namespace fixture
