// The resolution step, case by case, checked after every step.
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "tests/fixtures/board_fixture.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

constexpr int kSwapSound = 11, kEraseSound = 13, kTagSound = 14;
const std::string kIncoming = "HCTHCT";  // row 1: always full, never matched

class Resolution : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProgram();
    assetTable[kSlotSwapSound] = kSwapSound;
    assetTable[kSlotEraseSound] = kEraseSound;
    assetTable[kSlotTagSound] = kTagSound;
  }
  // Rows top first, ending with row 2; row 1 is filled below them.
  void Board(std::vector<std::string> rows) {
    rows.push_back(kIncoming);
    fixture::SetRows(1, rows);
    top_ = static_cast<int>(rows.size());
  }
  std::vector<std::string> Now() { return fixture::Rows(top_, 2); }
  // One step; returns the tag and erase sounds it played.
  std::pair<int, int> Step() {
    script::state().log.clear();
    ResolveStep();
    return {script::Count(script::Op::PlaySound, kTagSound), script::Count(script::Op::PlaySound, kEraseSound)};
  }
  int top_ = 1;
};

using Sounds = std::pair<int, int>;  // tag plays, erase plays

TEST_F(Resolution, HorizontalThree) {
  Board({"SSS..."});
  EXPECT_EQ(Step(), Sounds(3, 0));
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(CellAt(1, 2).groupTag, 1);
  const std::vector<std::string> erased[3] = {{"1SS..."}, {"11S..."}, {"111..."}};
  for (const auto& rows : erased) {
    EXPECT_EQ(Step(), Sounds(0, 1));
    EXPECT_EQ(Now(), rows);
  }
  EXPECT_TRUE(QueueEmpty());
  EXPECT_EQ(score, 0);
  EXPECT_EQ(Step(), Sounds(0, 0));
  EXPECT_EQ(Now(), std::vector<std::string>{"......"});
  EXPECT_EQ(score, 300);
  EXPECT_EQ(clearCounter, 4) << "the box shows 3";
}

TEST_F(Resolution, VerticalThreeErasedBottomUp) {
  Board({"T.....", "T.....", "T....."});
  EXPECT_EQ(Step(), Sounds(3, 0));
  Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"T.....", "T.....", "1....."}));
  Step();
  Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"1.....", "1.....", "1....."}));
  Step();
  EXPECT_EQ(score, 300);
  EXPECT_EQ(clearCounter, 4);
}

struct GroupCase {
  const char* name;
  std::vector<std::string> rows;
  int cells;
};

TEST_F(Resolution, OneTagPerStepHoweverManyLines) {
  const GroupCase cases[] = {
      {"L of five", {"C.....", "C.....", "CCC..."}, 5},
      {"T of five", {".H....", ".H....", "HHH..."}, 5},
      {"line of five", {"SSSSS."}, 5},
      {"two lines in one step", {"SSSCCC"}, 6},
  };
  for (const GroupCase& tc : cases) {
    SetUp();
    Board(tc.rows);
    EXPECT_EQ(Step().first, tc.cells) << tc.name;
    EXPECT_EQ(fixture::Queue(), std::vector<int>(tc.cells, 1)) << tc.name;
    for (int i = 0; i < tc.cells; ++i) EXPECT_EQ(Step(), Sounds(0, 1)) << tc.name << " erase " << i;
    EXPECT_EQ(score, 0) << tc.name;
    Step();
    EXPECT_EQ(score, 100 * tc.cells) << tc.name;
    EXPECT_EQ(clearCounter - 1, tc.cells) << tc.name << ": the box";
  }
}

TEST_F(Resolution, PanelOnAClearedLineFallsThenStartsAFreshRun) {
  Board({"..H...", "SSSHH."});
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"..H...", "111HH."}));
  Step();  // the clear: the heart falls in the same step
  EXPECT_EQ(Now(), (std::vector<std::string>{"......", "..HHH."}));
  EXPECT_EQ(clearCounter, 4);
  EXPECT_EQ(CellAt(2, 2).justFell, 1);
  EXPECT_EQ(Step(), Sounds(0, 0)) << "not matched the step after its fall";
  EXPECT_EQ(Step(), Sounds(3, 0));
  EXPECT_EQ(clearCounter, 1) << "a fresh run: the box drops from 3 to 0";
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{1, 1, 1}));
}

TEST_F(Resolution, ChainContinuesTheTagNumbers) {
  // A: stars in row 2. B: circles in column 5, completed by a swap after the
  // first step. C: the circles of row 3, completed when column 0 moves down
  // into the gap that A's first clear leaves.
  Board({"C...CH", "TCC.HC", "SSSTTC"});
  Step();
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{1, 1, 1}));
  cursorColumn = 4;
  cursorRow = 3;  // covers row 4: (4,4) circle and (5,4) heart
  SwapAtCursor();
  EXPECT_EQ(Now()[0], "C...HC");
  Step();
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{1, 1, 2, 2, 2})) << "B tagged 2 behind A";
  Step();
  Step();
  Step();  // B at the front: the first A marker clears, the other two wait
  EXPECT_EQ(Now(), (std::vector<std::string>{"....HC", "CCC.HC", "T11TT2"}));
  EXPECT_EQ(clearCounter, 2);
  Step();
  Step();  // C is tagged 3 while B's last entry is still queued
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{3, 3, 3}));
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"....H.", "....H.", "T..TT."}));
  EXPECT_TRUE(QueueEmpty());
  EXPECT_EQ(score, 900);
  EXPECT_EQ(clearCounter, 10) << "the box shows 9";
}

TEST_F(Resolution, MarkersWaitBehindANewFirstGroup) {
  Board({".....1", ".....1", "SSS..1"});
  clearCounter = 4;
  Step();
  EXPECT_EQ(clearCounter, 1);
  EXPECT_EQ(Now()[2], "SSS..1") << "front 1 equals the reset counter: the markers wait";
  Step();
  Step();
  EXPECT_EQ(score, 0);
  Step();  // the last star is erased; the markers to its right clear at once
  EXPECT_EQ(Now(), (std::vector<std::string>{"......", "......", "111..."}));
  EXPECT_EQ(score, 300);
  Step();
  EXPECT_EQ(score, 600);
  EXPECT_EQ(clearCounter, 7) << "the waiting markers count toward the new run";
}

TEST_F(Resolution, PanelSwappedOverAGapHangsUntilItsGroupClears) {
  Board({"SS.S..", "HC.HTC"});
  cursorColumn = 2;
  cursorRow = 2;  // row 3: the gap's top and the star beside it
  SwapAtCursor();
  EXPECT_EQ(Now()[0], "SSS...");
  Step();
  EXPECT_EQ(CellAt(2, 3).groupTag, 1) << "tagged instead of falling";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CellAt(2, 2).kind, 0);
    Step();
  }
  EXPECT_EQ(Now(), (std::vector<std::string>{"111...", "HC.HTC"}));
  Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"......", "HC.HTC"}));
  EXPECT_EQ(score, 300);
}

TEST_F(Resolution, StackOverAGapMovesDownOneRowPerStep) {
  Board({"T.....", "C.....", "H.....", "......"});
  Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"......", "T.....", "C.....", "H....."}));
  EXPECT_EQ(CellAt(0, 2).justFell, 1);
  EXPECT_EQ(CellAt(0, 4).justFell, 1);
  EXPECT_EQ(CellAt(0, 5).justFell, 0) << "the cell the top panel left";
  Step();
  EXPECT_EQ(CellAt(0, 2).justFell, 0);
}

TEST_F(Resolution, MarkersAndEmptyCellsNeverFall) {
  Board({"1.....", "......"});
  AppendQueue(1);  // front 1 equals clearCounter 1: the marker stays
  Step();
  EXPECT_EQ(Now(), (std::vector<std::string>{"1.....", "......"}));
}

TEST_F(Resolution, TenthClearRaisesTheLevelAndNinetyNineIsTheCap) {
  struct {
    int score, level, expectScore, expectLevel;
  } cases[] = {{700, 1, 1000, 2}, {1000, 2, 1300, 2}, {1700, 99, 2000, 99}};
  for (const auto& tc : cases) {
    SetUp();
    Board({"SSS..."});
    score = tc.score;
    speedLevel = tc.level;
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(score, tc.expectScore);
    EXPECT_EQ(speedLevel, tc.expectLevel) << "from " << tc.score;
  }
}

}  // namespace
