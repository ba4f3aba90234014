/*
 * Checks how held keys and typed characters become cursor moves, swaps and raises in the real
 * frame loop. Frame 1 sets up the board or cursor, later frames feed input, and the globals are
 * compared once the run ends. Swaps are counted by their logged sound, read in a frame after the
 * input.
 */
#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace {

struct KeyCase {
  const char* name;
  // Cursor row r swaps in board row r + 1, so startRow 4 acts on row 5.
  int startColumn, startRow;
  std::vector<int> held;   // key codes down in frame 2
  std::string typed;       // characters typed during frame 2
  int expectColumn, expectRow;
  bool expectSwap, expectRaise;
};

TEST(Keys, OneFrameOfInput) {
  // Left at column 0 stays put, then right gives 1; the reverse order would end at 0. "\x1c"
  // stands apart because a is also a hex digit.
  const KeyCase cases[] = {
      {"left then right act in order", 0, 5, {kKeyLeft, kKeyRight}, "", 1, 5, false, false},
      {"down then up act in order", 2, 1, {kKeyDown, kKeyUp}, "", 2, 2, false, false},
      {"a swaps", 2, 4, {}, "a", 2, 4, true, false},
      {"q raises", 2, 4, {}, "q", 2, 4, false, true},
      {"a then q swaps only", 2, 4, {}, "aq", 2, 4, true, false},
      {"right typed before a moves and drops the a", 2, 4, {kKeyRight}, "\x1c" "a", 3, 4, false, false},
      {"capital A does nothing", 2, 4, {}, "A", 2, 4, false, false},
      {"escape does nothing", 2, 4, {kKeyEscape}, "\x1b", 2, 4, false, false},
  };
  for (const KeyCase& tc : cases) {
    loop::Reset();
    int swapSounds = 0;
    loop::Run(4, [&](int frame) {
      if (frame == 1) {
        loop::QuietBoard();
        cursorColumn = tc.startColumn;
        cursorRow = tc.startRow;
        // Restarting the rise timer keeps a due tick from changing riseOffset before it is
        // compared with 39.
        riseMark = riseClock = script::state().now;
      }
      if (frame == 2) {
        for (int code : tc.held) loop::Press(code, true);
        script::Type(tc.typed);
        script::state().log.clear();
      }
      if (frame == 3) swapSounds = script::Count(script::Op::PlaySound, assetTable[kSlotSwapSound]);
    });
    EXPECT_EQ(cursorColumn, tc.expectColumn) << tc.name;
    EXPECT_EQ(cursorRow, tc.expectRow) << tc.name;
    EXPECT_EQ(swapSounds, tc.expectSwap ? 1 : 0) << tc.name;
    EXPECT_EQ(riseOffset == 39, tc.expectRaise) << tc.name;
  }
}

TEST(Keys, HeldArrowMovesOnceHeldAGainMovesAgainOnlyAfterRelease) {
  loop::Reset();
  loop::Run(40, [](int frame) {
    if (frame == 1) cursorColumn = 0;
    loop::Press(kKeyRight, frame >= 2 && frame < 32);
  });
  EXPECT_EQ(cursorColumn, 1) << "30 frames held: one move";
  loop::Reset();
  loop::Run(10, [](int frame) {
    if (frame == 1) cursorColumn = 0;
    // Frames 2 and 3 are one press; the release in 4 lets 5 move again.
    loop::Press(kKeyRight, frame == 2 || frame == 3 || frame == 5);
  });
  EXPECT_EQ(cursorColumn, 2);
}

TEST(Keys, HeldAKeySwapsAtTheRepeatRate) {
  loop::Reset();
  int swaps = 0;
  loop::Run(30, [&](int frame) {
    if (frame == 1) {
      loop::QuietBoard();
      cursorRow = 4;  // row 5: a triangle and a circle
    }
    // Types in frames 3, 6 and so on to 27: nine swaps, all logged before frame 29 counts.
    if (frame >= 2 && frame % 3 == 0) script::Type("a");  // keyboard auto-repeat
    if (frame == 29) swaps = script::Count(script::Op::PlaySound, assetTable[kSlotSwapSound]);
  });
  EXPECT_EQ(swaps, 9);
}

}  // namespace
