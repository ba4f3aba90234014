/*
 * Sets the clock by hand, runs the rise step once per reading and checks how far the board has
 * climbed, then puts cursor moves and swaps through tables of cases. At writes the scripted time
 * before it calls RiseTimer, so a test decides how many milliseconds lie between two steps. The
 * board, cursor, queue and clock marks are globals, which is why every test and table row begins
 * with FreshProgram.
 */
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "tests/fixtures/board_fixture.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

class Rise : public ::testing::Test {
 protected:
  void SetUp() override { fixture::FreshProgram(); }
  void At(int ms) {
    script::state().now = ms;
    RiseTimer();
  }
};

TEST_F(Rise, TickNeedsTwiceTheLevelInterval) {
  // The wait is 198 ms at level 1 and 2 ms at level 99, which fits 2 * (100 - level). It counts
  // from riseMark, so 198 + 197 is still one short.
  At(197);
  EXPECT_EQ(riseOffset, 0);
  At(198);
  EXPECT_EQ(riseOffset, 1);
  EXPECT_EQ(riseMark, 198);
  At(198 + 197);
  EXPECT_EQ(riseOffset, 1);
  speedLevel = 99;
  // 802 ms have passed since the mark, yet this call adds a single pixel; the third comes at 1002.
  At(1000);
  At(1002);
  EXPECT_EQ(riseOffset, 3) << "2 ms per pixel at level 99, one per frame";
}

TEST_F(Rise, StandsStillWhileTheQueueHoldsEntries) {
  At(198);
  AppendQueue(1);
  At(100000);
  At(500000);
  EXPECT_EQ(riseOffset, 1);
  RaiseNow();
  At(600000);
  EXPECT_EQ(riseOffset, 39) << "a manual raise waits for the queue too";
  PopFront();
  At(600001);
  EXPECT_EQ(riseOffset, 0) << "the long pause gives one tick, completing the row";
  // One millisecond later nothing moves: the time spent waiting was not saved up.
  At(600002);
  EXPECT_EQ(riseOffset, 0);
}

TEST_F(Rise, ShiftAtFortyMovesRowsAndCursor) {
  fixture::SetRows(1, {"SHTCSH", "CCTTHH"});
  // Draws 0, 1, 2, 3 become S, H, C, T. The six fill the staging row 0, and row 1 ends up with the
  // same panels.
  script::state().draws = {0, 1, 2, 3, 0, 1};
  riseOffset = 39;
  cursorRow = 5;
  At(198);
  EXPECT_EQ(riseOffset, 0);
  EXPECT_EQ(cursorRow, 6);
  EXPECT_EQ(fixture::Rows(3, 0), (std::vector<std::string>{"SHTCSH", "CCTTHH", "SHCTSH", "SHCTSH"}));
  EXPECT_EQ(CellAt(0, 20).kind, 0);

  riseOffset = 39;
  cursorRow = 16;
  At(400);
  EXPECT_EQ(cursorRow, 16) << "the cursor stays on the top row";
}

TEST_F(Rise, TopOut) {
  EXPECT_EQ(IsToppedOut(), 0);
  CellAt(3, 16).kind = 2;
  EXPECT_EQ(IsToppedOut(), 0);
  riseOffset = 39;
  At(198);
  EXPECT_EQ(CellAt(3, 17).kind, 2);
  EXPECT_EQ(IsToppedOut(), -1) << "a shift into row 17";
  // Empties the board, so the panel left in row 17 cannot answer for the marker.
  fixture::FreshProgram();
  CellAt(5, 17).kind = 300;
  EXPECT_EQ(IsToppedOut(), -1) << "a marker counts";
}

struct MoveCase {
  void (*move)();
  int column, row, expectColumn, expectRow;
};

TEST(Cursor, MovesAndClampsAtEveryEdge) {
  // The column stops at 4 because the cursor also covers the cell to its right.
  const MoveCase cases[] = {
      {MoveCursorLeft, 2, 5, 1, 5},   {MoveCursorLeft, 0, 5, 0, 5},   {MoveCursorRight, 3, 5, 4, 5},
      {MoveCursorRight, 4, 5, 4, 5},  {MoveCursorDown, 2, 2, 2, 1},   {MoveCursorDown, 2, 1, 2, 1},
      {MoveCursorUp, 2, 15, 2, 16},   {MoveCursorUp, 2, 16, 2, 16},
  };
  for (const MoveCase& tc : cases) {
    fixture::FreshProgram();
    cursorColumn = tc.column;
    cursorRow = tc.row;
    tc.move();
    EXPECT_EQ(cursorColumn, tc.expectColumn);
    EXPECT_EQ(cursorRow, tc.expectRow);
  }
}

struct SwapCase {
  const char* name;
  Cell left, right;
  int expectLeftKind, expectRightKind, sounds;
};

TEST(Cursor, SwapRules) {
  // The third number of a Cell is its kind. One tagged or erased cell blocks the whole swap.
  const SwapCase cases[] = {
      {"panel and panel", {0, 0, 1, 0, 0, 0}, {0, 0, 2, 0, 0, 0}, 2, 1, 1},
      {"panel and empty", {0, 0, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 3, 1},
      {"empty and empty", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0, 0},
      {"tagged panel", {0, 0, 1, 0, 2, 0}, {0, 0, 2, 0, 0, 0}, 1, 2, 0},
      {"erased marker", {0, 0, 1, 0, 0, 0}, {0, 0, 100, 0, 0, 0}, 1, 100, 0},
      {"only kind moves", {0, 5, 1, 1, 0, 1}, {0, 6, 2, 0, 0, 0}, 2, 1, 1},
  };
  for (const SwapCase& tc : cases) {
    fixture::FreshProgram();
    assetTable[kSlotSwapSound] = 11;
    cursorColumn = 4;
    cursorRow = 16;  // the right cell is column 5, row 17
    CellAt(4, 17) = tc.left;
    CellAt(5, 17) = tc.right;
    SwapAtCursor();
    EXPECT_EQ(CellAt(4, 17).kind, tc.expectLeftKind) << tc.name;
    EXPECT_EQ(CellAt(5, 17).kind, tc.expectRightKind) << tc.name;
    EXPECT_EQ(script::Count(script::Op::PlaySound, 11), tc.sounds) << tc.name;
    // Swapping whole cells would bring over the right cell's values and fail the last case.
    EXPECT_EQ(CellAt(4, 17).justFell, tc.left.justFell) << tc.name << ": justFell stays";
    EXPECT_EQ(CellAt(4, 17).spare, tc.left.spare) << tc.name;
    EXPECT_EQ(CellAt(4, 17).matched, tc.left.matched) << tc.name;
  }
}

}  // namespace
