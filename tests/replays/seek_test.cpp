// Seeking in a replay: whatever the viewer asks (back, forward, past the
// end, to chains, around the play-again question), every pass it plays
// leaves the state the recording's own run left at that pass, and the replay
// then plays on to its end with every stored digest matching.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/scripted/scripted_platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"
#include "tests/fixtures/program.h"
#include "tests/fixtures/text_file.h"

namespace {

const std::string kDir = KURURIRA_REPLAY_DIR;

// What the viewer is asked at one PumpEvents.
using Ask = std::function<void(journal::Viewer&)>;
Ask To(long long pass) { return [pass](journal::Viewer& v) { v.SeekTo(pass); }; }
Ask By(long long passes) { return [passes](journal::Viewer& v) { v.SeekTo(v.Shown() + passes); }; }
Ask NextChain() { return [](journal::Viewer& v) { v.NextChain(); }; }
Ask PreviousChain() { return [](journal::Viewer& v) { v.PreviousChain(); }; }
Ask End() { return [](journal::Viewer& v) { v.SeekTo(v.Last()); }; }

// The file played through once: the state after each pass, and the passes
// in which the play-again question was asked.
struct Reference {
  std::vector<uint64_t> states;
  std::vector<long long> questions;
};

Reference PlayThrough(const std::string& path) {
  fixture::FreshProgram();
  EXPECT_TRUE(ReplayFrom(path.c_str())) << script::state().replayError;
  Reference r;
  size_t read = 0;  // of the log, which grows all run long
  script::state().onFrame = [&](int) {
    const auto& log = script::state().log;
    bool asked = false;
    for (; read < log.size(); ++read) asked = asked || log[read].op == script::Op::Ask;
    if (asked) r.questions.push_back(static_cast<long long>(script::state().digests.size()));
  };
  RunGame();
  EXPECT_STREQ(ReplayProblem(), "") << path;
  r.states = script::state().digests;
  return r;
}

struct Outcome {
  std::string problem;     // the replay's, at its end
  long long wrongPass = 0;  // the first pass whose state was not the recording's
  long long passesPlayed = 0;
  size_t chains = 0;
};

// Plays `path` back asking `asks[k]` at PumpEvents number `at[k]`, with
// `scan` passes played ahead unseen before each shown one.
Outcome PlayWithSeeks(const std::string& path, const Reference& ref, const std::vector<std::pair<int, Ask>>& asks,
                      int scan = 0) {
  fixture::FreshProgram();
  Outcome out;
  if (!ReplayFrom(path.c_str())) {
    out.problem = "refused: " + script::state().replayError;
    return out;
  }
  script::state().onFrame = [&](int frame) {
    script::State& s = script::state();
    journal::Viewer& v = s.session.View();
    // The last pass played, shown or not, left the recording's state.
    if (frame > 0 && !s.digests.empty() && out.wrongPass == 0) {
      const long long pass = v.Played();
      if (pass < 1 || pass > static_cast<long long>(ref.states.size()) || s.digests.back() != ref.states[pass - 1])
        out.wrongPass = pass;
    }
    if (frame == 0) v.SetScanBudget(scan);
    for (const auto& [at, ask] : asks)
      if (at == frame) ask(v);
  };
  RunGame();
  out.problem = ReplayProblem();
  out.passesPlayed = static_cast<long long>(script::state().digests.size());
  out.chains = script::state().session.View().Chains().size();
  return out;
}

TEST(Seek, EverySeekPlaysOnAsRecorded) {
  const std::string chain = kDir + "/chain.replay", topout = kDir + "/topout-yes-no.replay",
                    long_ = kDir + "/long.replay";
  const Reference chainRef = PlayThrough(chain), topoutRef = PlayThrough(topout), longRef = PlayThrough(long_);
  ASSERT_FALSE(topoutRef.questions.empty()) << "the recording asks the question";
  const long long asked = topoutRef.questions.front();

  std::mt19937 random(20270102);
  std::vector<std::pair<int, Ask>> randomSeeks;
  for (int at = 30; at < 6000; at += 150 + static_cast<int>(random() % 300))
    randomSeeks.push_back({at, To(1 + static_cast<long long>(random() % longRef.states.size()))});

  const struct {
    const char* name;
    std::string path;
    const Reference& ref;
    std::vector<std::pair<int, Ask>> asks;
  } cases[] = {
      {"nothing asked", chain, chainRef, {}},
      {"back to the start and on", chain, chainRef, {{200, To(1)}}},
      {"a step back at the first pass", chain, chainRef, {{1, By(-1)}, {2, By(-1)}, {3, By(-1)}}},
      {"steps back and forward", chain, chainRef, {{90, By(-1)}, {91, By(-1)}, {92, By(1)}, {93, By(-61)}}},
      {"onto a snapshot's pass and the one after", chain, chainRef, {{100, To(60)}, {150, To(61)}, {160, To(121)}}},
      {"forward beyond what was played", long_, longRef, {{10, To(9000)}, {20, By(-3000)}}},
      {"past the end", chain, chainRef, {{50, To(1000000)}}},
      {"to the end, then back", long_, longRef, {{5, End()}, {6, To(100)}}},
      {"the chains, forward and back", long_, longRef,
       {{10, NextChain()}, {11, NextChain()}, {12, PreviousChain()}, {13, NextChain()}, {20, PreviousChain()}}},
      {"onto the question's pass", topout, topoutRef, {{10, To(asked)}}},
      {"from the question's pass back", topout, topoutRef, {{static_cast<int>(asked) + 1, To(asked - 30)}}},
      {"random seeks", long_, longRef, randomSeeks},
  };
  for (const auto& tc : cases) {
    const Outcome out = PlayWithSeeks(tc.path, tc.ref, tc.asks);
    EXPECT_EQ(out.problem, "") << tc.name;
    EXPECT_EQ(out.wrongPass, 0) << tc.name << ": the state after that pass was not the recording's";
    EXPECT_EQ(script::state().digests.back(), tc.ref.states.back()) << tc.name << ": ended in another state";
  }
  // Every chain is found by then, whatever order it was played in.
  EXPECT_GT(PlayWithSeeks(long_, longRef, {{10, End()}}).chains, 0u);

  // Scanning ahead between shown passes, alone and with seeks meanwhile:
  // the shown passes are as before, the snapshots all taken early.
  const struct {
    const char* name;
    std::vector<std::pair<int, Ask>> asks;
  } scans[] = {{"nothing else asked", {}}, {"seeks while scanning", {{20, To(4000)}, {21, To(30)}, {40, NextChain()}}},
               {"random seeks", randomSeeks}};
  for (const auto& tc : scans) {
    const Outcome out = PlayWithSeeks(long_, longRef, tc.asks, 200);
    EXPECT_EQ(out.problem, "") << tc.name;
    EXPECT_EQ(out.wrongPass, 0) << tc.name;
    EXPECT_EQ(script::state().digests.back(), longRef.states.back()) << tc.name;
  }
}

// Scanning builds every snapshot and finds every chain within the first
// seconds, the picture going on from where it was.
TEST(Seek, ScanningAheadTakesEverySnapshotEarly) {
  PlayThrough(kDir + "/long.replay");
  const size_t chains = script::state().session.View().Chains().size();
  fixture::FreshProgram();
  ASSERT_TRUE(ReplayFrom((kDir + "/long.replay").c_str()));
  long long shownAtComplete = -1;
  std::vector<long long> shown;
  script::state().onFrame = [&](int frame) {
    journal::Viewer& v = script::state().session.View();
    if (frame == 0) v.SetScanBudget(200);
    if (frame > 0 && !v.Scanning()) shown.push_back(v.Shown());
    if (shownAtComplete < 0 && frame > 0 && v.ScanComplete()) shownAtComplete = v.Shown();
  };
  RunGame();
  EXPECT_STREQ(ReplayProblem(), "");
  EXPECT_GT(shownAtComplete, 0);
  EXPECT_LT(shownAtComplete, 200) << "passes shown before every snapshot was taken";
  EXPECT_GE(script::state().session.View().Chains().size(), chains);
  for (size_t i = 1; i < shown.size(); ++i)
    if (shown[i] != shown[i - 1] && shown[i] != shown[i - 1] + 1) {
      ADD_FAILURE() << "the picture jumped from pass " << shown[i - 1] << " to " << shown[i];
      break;
    }
}

// A recording that stops matching half a minute in (its digest of frame
// 1800 altered): whatever finds it first, the look-ahead or a seek past it,
// marks it and leaves the shown passes as recorded; a seek ends before it,
// and the replay stops with the problem only once the shown pass gets there.
TEST(Seek, ARecordingThatStopsMatchingLaterIsWatchedUpToThere) {
  const Reference longRef = PlayThrough(kDir + "/long.replay");
  std::string text = fixture::Slurp(kDir + "/long.replay");
  size_t at = 0;
  for (int line = 0; line < 1 + 1800; ++line) at = text.find('\n', at) + 1;  // the header, frames 0 to 1799
  const size_t digest = text.find('#', at) + 1;
  ASSERT_LT(digest, text.find('\n', at)) << "frame 1800 stores a digest";
  text[digest] = text[digest] == '0' ? '1' : '0';
  const std::string altered = std::string(::testing::TempDir()) + "/altered-later.replay";
  std::ofstream(altered, std::ios::binary) << text;
  const long long stop = 30 * journal::kDigestEvery;
  const std::string problem = "frame 1800: the game's state differs from the recording";

  const struct {
    const char* name;
    int scan;
    std::vector<std::pair<int, Ask>> asks;
    long long foundBy;  // the last pass shown before the stop is known, at the latest (0: not before it)
  } cases[] = {
      {"no look-ahead, nothing asked", 0, {}, 0},
      {"the look-ahead finds it", 200, {}, 200},
      {"a seek past it while the look-ahead goes", 200, {{300, To(9000)}}, 20},
      {"the look-ahead finds it, then a seek past it", 200, {{2400, To(1000000)}}, 200},
      {"a seek past it finds it", 0, {{10, To(9000)}}, 20},
      {"a hunt for a chain past it", 0, {{1500, NextChain()}, {1510, NextChain()}, {1520, NextChain()}}, 0},
      {"to the end while the look-ahead goes", 200, {{3, End()}}, 20},
  };
  for (const auto& tc : cases) {
    long long maxShown = 0, knownAt = 0;
    fixture::FreshProgram();
    ASSERT_TRUE(ReplayFrom(altered.c_str()));
    Outcome out;
    script::state().onFrame = [&](int frame) {
      journal::Viewer& v = script::state().session.View();
      if (frame == 0) v.SetScanBudget(tc.scan);
      if (frame > 0 && !v.Scanning() && !v.Seeking()) {
        maxShown = std::max(maxShown, v.Shown());
        if (out.wrongPass == 0 && script::state().digests.back() != longRef.states.at(v.Played() - 1))
          out.wrongPass = v.Played();
      }
      if (knownAt == 0 && v.StopsAt() > 0) knownAt = std::max<long long>(1, maxShown);
      for (const auto& [when, ask] : tc.asks)
        if (when == frame) ask(v);
    };
    RunGame();
    const journal::Viewer& v = script::state().session.View();
    EXPECT_EQ(ReplayProblem(), problem) << tc.name;
    EXPECT_EQ(out.wrongPass, 0) << tc.name << ": a shown pass was not the recording's";
    EXPECT_EQ(maxShown, stop) << tc.name << ": the last pass shown";
    if (tc.foundBy > 0) {
      EXPECT_EQ(v.StopsAt(), stop) << tc.name;
      EXPECT_EQ(v.EndPass(), stop - 1) << tc.name;
      EXPECT_EQ(v.StopReason(), problem) << tc.name;
      EXPECT_GT(knownAt, 0) << tc.name;
      EXPECT_LE(knownAt, tc.foundBy) << tc.name << ": the stop was found this late";
    }
    for (long long chain : v.Chains()) EXPECT_LT(chain, stop) << tc.name << ": a chain marked past the stop";
  }
}

// A game without a chain: the chain keys go to the end and the start, and
// the replay still ends as recorded.
TEST(Seek, ChainKeysInAGameWithoutChains) {
  fixture::FreshProgram();
  const std::string path = std::string(::testing::TempDir()) + "/quiet.replay";
  ASSERT_TRUE(RecordTo(path.c_str(), "test"));
  script::state().onFrame = [](int frame) { script::state().closed = frame == 400; };
  RunGame();
  const Reference ref = PlayThrough(path);
  const Outcome out = PlayWithSeeks(path, ref, {{100, PreviousChain()}, {150, NextChain()}});
  EXPECT_EQ(out.problem, "");
  EXPECT_EQ(out.wrongPass, 0);
  EXPECT_EQ(out.chains, 0u);
}

// The doors: what is saved comes back whole, the keys' hold and the drag
// with the rules' records; bytes the save did not write are refused.
TEST(Seek, TheGameStateComesBackWhole) {
  fixture::FreshProgram();
  script::state().onFrame = [](int frame) {
    script::State& s = script::state();
    s.keyDown[kKeyLeft] = frame % 7 < 3;
    s.chars.clear();
    if (frame % 5 == 0) s.chars.push_back('a');
    s.closed = frame == 300;
  };
  RunGame();
  const GameStateDoors doors = GameState();
  std::vector<unsigned char> bytes;
  doors.save(bytes);
  const uint64_t digest = StateDigest();
  std::vector<int> hold(keyHold, keyHold + kKeyCodes);
  hold[kKeyUp] = 17;
  keyHold[kKeyUp] = 17;
  doors.save(bytes = {});
  FillBoard();
  score += 500;
  keyHold[kKeyUp] = 0;
  ResetPointer();
  EXPECT_NE(StateDigest(), digest);
  ASSERT_TRUE(doors.restore(bytes));
  EXPECT_EQ(StateDigest(), digest);
  EXPECT_EQ(std::vector<int>(keyHold, keyHold + kKeyCodes), hold);
  for (const auto& broken : {std::vector<unsigned char>(bytes.begin(), bytes.end() - 1),
                             [&] { auto b = bytes; b.push_back(1); return b; }(), std::vector<unsigned char>{0, 0}})
    EXPECT_FALSE(doors.restore(broken));
}

// A replay's snapshots: one per stored digest's frame, small enough that a
// long game's fit in a few megabytes.
TEST(Seek, SnapshotsAreTakenOncePerSecondOfPlay) {
  const Reference ref = PlayThrough(kDir + "/long.replay");
  const journal::Viewer& v = script::state().session.View();
  const size_t passes = ref.states.size() - 1;  // and the state the game ended in
  EXPECT_GE(v.Snapshots(), passes / journal::kDigestEvery);
  EXPECT_LE(v.Snapshots(), passes / journal::kDigestEvery + 1);
  EXPECT_LT(v.SnapshotBytes() / v.Snapshots(), 4096u) << "bytes per snapshot";
}

}  // namespace
