/*
 * Checks which panels FindMatches marks. Each table case builds a small board from text, runs the
 * search once and compares the matched fields, read back as text of the same shape. A separate
 * test covers the top of the board.
 */
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "tests/fixtures/board_fixture.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

struct MatchCase {
  const char* name;
  std::vector<std::string> rows;  // top first; the last is row 1
  std::vector<std::string> marked;  // same shape: 'x' where matched
  // Runs after the rows are set and before the search, for state that the letters cannot express,
  // such as justFell or groupTag; null when the case needs none.
  void (*prepare)();
};

// Goes from row `top` down to row 1, so the result lines up with the `marked` strings and can be
// compared whole.
std::vector<std::string> MarkedRows(int top) {
  std::vector<std::string> out;
  for (int r = top; r >= 1; --r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) row += CellAt(c, r).matched ? 'x' : '.';
    out.push_back(row);
  }
  return out;
}

// Row 1 takes no part in matches, so a column of three must start at row 2 or higher. A tag takes
// its panel out of the line: in SSSS, tagging column 0 leaves columns 1 to 3 to match, while
// tagging column 1 leaves only one panel and a pair.
const MatchCase kCases[] = {
    {"row 2 matches", {"SSS...", "HCTHCT"}, {"xxx...", "......"}, nullptr},
    {"incoming row never matches", {"......", "SSSHCT"}, {"......", "......"}, nullptr},
    {"column rows 2 to 4", {"S.....", "S.....", "S.....", "H....."}, {"x.....", "x.....", "x.....", "......"}, nullptr},
    {"column rows 1 to 3 does not", {"S.....", "S.....", "S....."}, {"......", "......", "......"}, nullptr},
    {"edge columns only as line ends", {"S...SS", "HCTHCT"}, {"......", "......"}, nullptr},
    {"line of five", {".CCCCC", "HSTHST"}, {".xxxxx", "......"}, nullptr},
    {"L shape", {"T.....", "T.....", "TTT...", "HSCHSC"}, {"x.....", "x.....", "xxx...", "......"}, nullptr},
    {"T shape", {".H....", ".H....", "HHH...", "CSTCST"}, {".x....", ".x....", "xxx...", "......"}, nullptr},
    {"cross", {".S....", "SSS...", ".S....", "HTCHTC"}, {".x....", "xxx...", ".x....", "......"}, nullptr},
    {"marker breaks a line", {"SS1S..", "HCTHCT"}, {"......", "......"}, nullptr},
    {"fallen panel holds the line back", {"SSS...", "HCTHCT"}, {"......", "......"},
     [] { CellAt(1, 2).justFell = 1; }},
    {"tagged fourth panel: three free still match", {"SSSS..", "HCTHCT"}, {".xxx..", "......"},
     [] { CellAt(0, 2).groupTag = 1; }},
    {"tagged panel inside breaks it", {"SSSS..", "HCTHCT"}, {"......", "......"},
     [] { CellAt(1, 2).groupTag = 1; }},
};

TEST(Matching, Cases) {
  for (const MatchCase& tc : kCases) {
    fixture::FreshProgram();
    fixture::SetRows(1, tc.rows);
    for (int c = 0; c < kColumns; ++c) CellAt(c, 0).matched = 1;  // stale marks are cleared
    if (tc.prepare) tc.prepare();
    FindMatches();
    // The last string is row 1, so the number of strings is also the top row: two strings reach
    // row 2.
    const int top = static_cast<int>(tc.rows.size());
    EXPECT_EQ(MarkedRows(top), tc.marked) << tc.name;
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(CellAt(c, 0).matched, 0) << tc.name;
  }
}

TEST(Matching, NothingReachesRowTwenty) {
  fixture::FreshProgram();
  // Two equal panels in each column are one short of a line, so a mark in row 20 could only come
  // from the search running past row 19.
  for (int c = 0; c < kColumns; ++c) {
    CellAt(c, 18).kind = 2;
    CellAt(c, 19).kind = 2;
  }
  FindMatches();
  for (int c = 0; c < kColumns; ++c) EXPECT_EQ(CellAt(c, 20).matched, 0);
  EXPECT_EQ(CellAt(0, 19).matched, 1) << "row 19 across still matches";
}

}  // namespace
