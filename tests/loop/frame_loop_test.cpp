/*
 * Runs the real frame loop on the scripted platform and checks its start, its step timing and the
 * ways it ends. Tests begin with loop::Reset, since the script and the game's values are globals,
 * and may then hand loop::Run a callback that alters the board, keys or score at the start of a
 * chosen frame. What happened is read from the script's event log, its frame counter, the game's
 * globals and the value Run returns. Frames count from 0, so a run closed at frame 4 has shown
 * four.
 */
#include <gtest/gtest.h>

#include <vector>

#include "loop_fixture.h"

namespace {

using script::Op;

TEST(FrameLoop, FirstFrameShowsTextsThenSetsUpTheGame) {
  loop::Reset();
  EXPECT_EQ(loop::Run(1, nullptr), 0);
  const script::State& s = script::state();
  EXPECT_EQ(s.title, "クルリラ！");
  EXPECT_EQ(s.graphW, 720);
  EXPECT_EQ(s.graphH, 640);
  EXPECT_EQ(s.mouseVisible, 1);
  EXPECT_TRUE(s.endCalled);

  // Drawn before the new game loaded anything: the texts alone.
  std::vector<std::string> texts;
  // The log is in call order, so stopping at the first LoadPicture leaves only what was drawn
  // before the new game was set up.
  for (const script::Event& e : s.log) {
    if (e.op == Op::LoadPicture) break;
    ASSERT_NE(e.op, Op::Draw);
    if (e.op == Op::Text) texts.push_back(e.text + "@" + std::to_string(e.x1) + "," + std::to_string(e.y1));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0@486,360", "HiScore@470,30", "99999@605,55", "Score@470,80",
                                             "0@657,105", "SpeedLevel@470,130", "1@657,155"}));

  std::vector<std::string> loads;
  for (const script::Event& e : s.log)
    if (e.op == Op::LoadPicture || e.op == Op::LoadSound) loads.push_back(e.text);
  // Every file of the list, once, in its order, from the data folder.
  const std::vector<std::string> listed = {
#define KURURIRA_ASSET(name, slot, file, sound) "./dat/" file,
#include "assets.inc"
#undef KURURIRA_ASSET
  };
  EXPECT_EQ(loads, listed);
  const auto plays = script::Events(Op::PlaySound);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].handle, assetTable[kSlotMusic]);
  EXPECT_EQ(plays[0].playMode, PlayMode::Loop);
  EXPECT_EQ(gameState, kStatePlaying);
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_NE(CellAt(c, 5).kind, 0);
    EXPECT_EQ(CellAt(c, 6).kind, 0);
  }
}

TEST(FrameLoop, FailedStartEndsWithMinusOne) {
  loop::Reset();
  script::state().initResult = false;
  EXPECT_EQ(loop::Run(5, nullptr), -1);
  EXPECT_EQ(script::state().frame, -1) << "no frame ran";
}

TEST(FrameLoop, StepsAreMoreThanTheIntervalApartAndNeverInTwoFramesRunning) {
  for (int level : {1, 50, 99}) {
    loop::Reset();
    std::vector<int> stepFrames, stepTimes;
    int lastMark = -1;
    loop::Run(400, [&](int frame) {
      if (frame == 1) {
        loop::QuietBoard();
        speedLevel = level;
      }
      // The callback runs before the frame's own work, so a mark that differs here was moved by
      // the previous frame: a change seen in frame 14 belongs to step frame 13.
      if (frame > 1 && stepMark != lastMark) {
        stepFrames.push_back(frame - 1);
        stepTimes.push_back(stepMark);
      }
      lastMark = stepMark;
    });
    ASSERT_GT(stepFrames.size(), 10u) << "level " << level;
    for (size_t i = 1; i < stepFrames.size(); ++i) {
      // The interval shrinks as the level rises: steps are more than 199 apart at level 1, 150 at
      // level 50 and 101 at level 99.
      EXPECT_GT(stepTimes[i] - stepTimes[i - 1], 200 - level) << "level " << level;
      EXPECT_GT(stepFrames[i] - stepFrames[i - 1], 1) << "level " << level;
    }
  }
}

TEST(FrameLoop, BackspaceEndsEvenWithATopOutDue) {
  loop::Reset();
  const int result = loop::Run(100, [](int frame) {
    if (frame == 3) {
      // Both endings are due in the same frame; the count of zero questions below shows that
      // Backspace wins.
      CellAt(0, kTopOutRow).kind = 1;
      loop::Press(kKeyBackspace, true);
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script::state().frame, 3);
  EXPECT_EQ(script::Count(Op::Ask), 0);
  EXPECT_TRUE(script::state().endCalled);
}

TEST(FrameLoop, ClosingTheWindowEndsAtTheNextFrameWithoutTheQuestion) {
  loop::Reset();
  EXPECT_EQ(loop::Run(4, nullptr), 0);
  EXPECT_EQ(script::Count(Op::Flip), 4);
  EXPECT_EQ(script::Count(Op::Ask), 0);
}

TEST(FrameLoop, TopOutAskedAfterTheFrameThatShowsIt) {
  struct {
    bool answer;
    bool again;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& tc : cases) {
    loop::Reset();
    script::state().answers = {tc.answer};
    int flipsBeforeAsk = -1;
    const int result = loop::Run(6, [&](int frame) {
      if (frame == 2) {
        CellAt(3, kTopOutRow).kind = 4;
        clearCounter = 8;
        score = 4500;
        speedLevel = 5;
      }
    });
    EXPECT_EQ(result, 0);
    const auto& log = script::state().log;
    for (size_t i = 0; i < log.size() && flipsBeforeAsk < 0; ++i) {
      if (log[i].op == Op::Ask) {
        flipsBeforeAsk = 0;
        // Counts the flips logged ahead of the question: frames 0, 1 and 2 give 3, so the frame
        // that topped out was already on screen.
        for (size_t j = 0; j < i; ++j) flipsBeforeAsk += log[j].op == Op::Flip;
        EXPECT_EQ(log[i].text, "確認|もう一度プレイされますか？");
      }
    }
    EXPECT_EQ(flipsBeforeAsk, 3) << "the topped-out frame is shown first";
    if (!tc.again) {
      EXPECT_EQ(script::state().frame, 2) << "No ends the program";
      continue;
    }
    const auto stops = script::Events(Op::StopSound);
    ASSERT_EQ(stops.size(), 1u);
    // Index 1 is still a load of the first game, because the log keeps both games' loads in order,
    // four sounds each.
    EXPECT_EQ(stops[0].handle, script::Events(Op::LoadSound)[1].handle) << "the first game's music";
    EXPECT_EQ(script::Count(Op::LoadSound), 8) << "the next frame loads a new game";
    EXPECT_EQ(script::Events(Op::PlaySound).back().playMode, PlayMode::Loop);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(speedLevel, 1);
    EXPECT_EQ(clearCounter, 8) << "the box keeps the old count";
    EXPECT_EQ(CellAt(3, kTopOutRow).kind, 0);
  }
}

}  // namespace
