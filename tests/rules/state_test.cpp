/*
 * Pins the values the globals hold at start-up and which of them NewGame puts back. The second
 * test first gives the globals other values and then calls NewGame, so what is reset can be told
 * from what is left alone.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "rules/rules.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

TEST(State, StartUpValues) {
  fixture::FreshProgram();
  EXPECT_EQ(speedLevel, 1);
  EXPECT_EQ(cursorColumn, 2);
  EXPECT_EQ(cursorRow, 5);
  EXPECT_EQ(panelSize, 40);
  EXPECT_EQ(clearCounter, 1);
  EXPECT_EQ(currentTag, 0);
  EXPECT_EQ(eraseQueue.count, 0);
  for (int slot = 0; slot < kAssetSlots; ++slot) ASSERT_EQ(assetTable[slot], 0) << slot;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) ASSERT_EQ(CellAt(c, r).kind, 0);
}

TEST(State, NewGameResetsItsValuesAndKeepsTheRest) {
  fixture::FreshProgram();
  speedLevel = 40;
  cursorColumn = 4;
  cursorRow = 16;
  riseOffset = 33;
  topOut = -1;
  score = 12300;
  clearCounter = 7;
  currentTag = 3;
  // Four different numbers, so a clock that is cleared or mixed up with another one shows.
  stepMark = 11, stepClock = 12, riseClock = 13, riseMark = 14;
  AppendQueue(2);
  for (int c = 0; c < kColumns; ++c) {
    CellAt(c, 0).kind = 3;
    CellAt(c, 7).justFell = 1;
  }
  script::state().calendar = 4242;

  NewGame();

  // Exactly one seeding, taken from the scripted calendar.
  EXPECT_EQ(script::state().seeds, std::vector<unsigned>{4242u});
  EXPECT_EQ(gameState, kStatePlaying);
  EXPECT_EQ((std::vector<int>{speedLevel, cursorColumn, cursorRow, panelSize, riseOffset, topOut, score}),
            (std::vector<int>{1, 2, 5, 40, 0, 0, 0}));
  // The run counter, the current tag and the clock marks carry over from the game before.
  EXPECT_EQ(clearCounter, 7);
  EXPECT_EQ(currentTag, 3);
  EXPECT_EQ((std::vector<long long>{stepMark, stepClock, riseClock, riseMark}), (std::vector<long long>{11, 12, 13, 14}));
  EXPECT_EQ(eraseQueue.count, 0) << "a new game starts with an empty queue";
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_EQ(CellAt(c, 0).kind, 3) << "the staging row is not touched";
    EXPECT_EQ(CellAt(c, 7).justFell, 1) << "justFell is not touched";
    EXPECT_EQ(CellAt(c, 20).kind, 0);
  }
}

}  // namespace
