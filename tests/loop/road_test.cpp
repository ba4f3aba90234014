// Whole roads through the game, frame by frame.
#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace {

using script::Op;

TEST(Road, HeartAndStarSwappedOverTwoStars) {
  loop::Reset();
  int lastFrame = 0;
  loop::Run(400, [&](int frame) {
    if (frame == 1) {
      fixture::EmptyRows();
      fixture::SetRows(1, {"..HS..", "TCSHTC", "HTSCHT", "CHTSCH", "THCTTC", "HCTHCT"});
      cursorColumn = 2;
      cursorRow = 5;  // over the heart and the star in row 6
      script::state().log.clear();
    }
    if (frame == 2) script::Type("a");
    if (score == 300 && lastFrame == 0) {
      lastFrame = frame;
      script::state().closed = true;
    }
  });
  ASSERT_GT(lastFrame, 0) << "the line was never cleared";
  EXPECT_EQ(score, 300);
  EXPECT_EQ(clearCounter - 1, 3);
  EXPECT_EQ(script::Count(Op::PlaySound, assetTable[kSlotSwapSound]), 1);
  EXPECT_EQ(script::Count(Op::PlaySound, assetTable[kSlotTagSound]), 3);
  EXPECT_EQ(script::Count(Op::PlaySound, assetTable[kSlotEraseSound]), 3);
  // The last frame shown, drawn before its step, still shows the old box;
  // the next one would show 3.
  EXPECT_EQ(fixture::Rows(6, 4), (std::vector<std::string>{"...H..", "TC.HTC", "HT.CHT"}));
  // About a dozen frames per step at level 1: tag, three erases, the clear.
  EXPECT_GT(lastFrame, 5 * 12);
  EXPECT_LT(lastFrame, 8 * 14);
}

TEST(Road, PlayUntilTopOutTwice) {
  loop::Reset();
  script::state().answers = {true, false};
  int newGames = 0;
  const int result = loop::Run(20000, [&](int frame) {
    script::Type("q");  // pull the stack up as fast as it goes
    if (frame > 0 && gameState == kStateNewGame) ++newGames;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script::Count(Op::Ask), 2);
  EXPECT_EQ(newGames, 1);
  EXPECT_LT(script::state().frame, 20000) << "No ended the program";
  EXPECT_EQ(IsToppedOut(), -1);
}

}  // namespace
