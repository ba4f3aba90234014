/*
 * Checks how FillBoard and FillStagingRow turn random draws into panel kinds while refusing a
 * third equal kind in a row. One test sweeps 300 seeds; the others script the draws and read the
 * cells back, where a refused draw shows as one more draw used.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "rules/rules.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

class Generation : public ::testing::Test {
 protected:
  void SetUp() override { fixture::FreshProgram(); }
};

// Kinds in drawing order: rows 1..5 bottom up, columns left to right.
std::vector<int> DrawingOrder() {
  std::vector<int> kinds;
  for (int r = 1; r <= kFilledRows; ++r)
    for (int c = 0; c < kColumns; ++c) kinds.push_back(CellAt(c, r).kind);
  return kinds;
}

TEST_F(Generation, FillBoardOverManySeeds) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed);
    // Every field but justFell starts nonzero, so a field that FillBoard fails to reset shows up;
    // justFell alternates to show that it is kept.
    for (int c = 0; c < kColumns; ++c)
      for (int r = 1; r <= kLastPlayRow; ++r) CellAt(c, r) = Cell{4, 7, 3, 1, 2, (c + r) % 2};
    FillBoard();
    const std::vector<int> kinds = DrawingOrder();
    // The list is flat, so a run is also caught across a row end, as at indexes 4, 5 and 6. Equal
    // kinds stacked in a column are not checked.
    for (size_t i = 2; i < kinds.size(); ++i)
      ASSERT_FALSE(kinds[i] == kinds[i - 1] && kinds[i] == kinds[i - 2]) << "seed " << seed << " at " << i;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 1; r <= kLastPlayRow; ++r) {
        const Cell& cell = CellAt(c, r);
        if (r <= kFilledRows)
          ASSERT_TRUE(cell.kind >= 1 && cell.kind <= 4) << c << "," << r;
        else
          ASSERT_EQ(cell.kind, 0) << c << "," << r;
        ASSERT_EQ(cell.action + cell.spare + cell.matched + cell.groupTag, 0);
        ASSERT_EQ(cell.justFell, (c + r) % 2) << "justFell is left as it was";
      }
    }
  }
}

TEST_F(Generation, ThirdEqualDrawIsRedrawnForTheSameCellAcrossRowEnds) {
  // rand() % 4 + 1: 0 -> heart, 1 -> star. Row 1 ends with two hearts, so
  // the heart drawn for column 0 of row 2 is refused and drawn again.
  script::state().draws = {1, 2, 3, 1, 0, 0, /* row 2 */ 0, 2, 1};
  FillBoard();
  EXPECT_EQ(DrawingOrder()[4], 1);
  EXPECT_EQ(DrawingOrder()[5], 1);
  EXPECT_EQ(CellAt(0, 2).kind, 3);  // the redraw
  EXPECT_TRUE(script::state().draws.empty());
  EXPECT_EQ(CellAt(1, 2).kind, 2);
}

TEST_F(Generation, RunStaysAboveTwoUntilADifferentKindComes) {
  // The first two draws give kind 3 twice, the next three are refused, and the 3s give kind 4
  // twice. If a refusal reset the run, the fourth draw would be accepted as another 3.
  script::state().draws = {2, 2, 2, 2, 2, 3, 3};
  FillBoard();
  const std::vector<int> kinds = DrawingOrder();
  EXPECT_EQ((std::vector<int>{kinds[0], kinds[1], kinds[2], kinds[3]}), (std::vector<int>{3, 3, 4, 4}));
}

TEST_F(Generation, StagingRowRightToLeftWithARunOfItsOwn) {
  // Row 1 ends in two hearts; the staging row does not continue that run.
  for (int c = 0; c < kColumns; ++c) CellAt(c, 1).kind = 1;
  CellAt(3, 0) = Cell{5, 6, 0, 1, 2, 1};
  // From column 5 leftwards: 0 and 0 give two hearts, the third 0 is refused, then 1, 2, 3 and 0
  // give kinds 2, 3, 4 and 1. Had row 1's hearts counted, the first 0 would already be refused.
  script::state().draws = {0, 0, 0, 1, 2, 3, 0};
  FillStagingRow();
  const int expected[kColumns] = {1, 4, 3, 2, 1, 1};
  for (int c = 0; c < kColumns; ++c) EXPECT_EQ(CellAt(c, 0).kind, expected[c]) << "column " << c;
  const Cell& kept = CellAt(3, 0);
  EXPECT_EQ((std::vector<int>{kept.action, kept.spare, kept.matched, kept.groupTag, kept.justFell}),
            (std::vector<int>{5, 6, 1, 2, 1}))
      << "only kind is written";
  EXPECT_TRUE(script::state().draws.empty());
}

}  // namespace
