// Recorded games played back on the scripted platform: the golden replays
// follow the rules as they are, a file that stops matching is caught at its
// first differing frame, and broken files are refused by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "rules/rules.h"
#include "platform/journal/journal.h"
#include "platform/scripted/scripted_platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"
#include "tests/fixtures/text_file.h"
#include "tests/fixtures/program.h"

namespace {

const std::string kDir = KURURIRA_REPLAY_DIR;

void FreshProgram() {
  fixture::FreshProgram();
}

// Plays a file back: "" when it matched to its end, else the problem.
std::string Play(const std::string& path, int* digests = nullptr) {
  FreshProgram();
  if (!ReplayFrom(path.c_str())) return "refused: " + script::state().replayError;
  RunGame();
  if (digests != nullptr) *digests = script::state().session.DigestsChecked();
  return ReplayProblem();
}

// Records a fresh game, played by onFrame, into TempDir()/name: the file's
// path, and the digests it recorded in `digests`.
std::string Record(const std::string& name, std::function<void(int)> onFrame, std::vector<uint64_t>& digests) {
  FreshProgram();
  const std::string path = std::string(::testing::TempDir()) + "/" + name;
  EXPECT_TRUE(RecordTo(path.c_str(), "test"));
  script::state().onFrame = std::move(onFrame);
  RunGame();
  digests = script::state().digests;
  return path;
}

// A file for a case; each is also kept, numbered, in KURURIRA_KEEP_WRITTEN
// when that names a folder: the score service's test sends them all.
std::string Write(const std::string& name, const std::string& text) {
  const std::string path = std::string(::testing::TempDir()) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  static int kept = 0;
  if (const char* folder = std::getenv("KURURIRA_KEEP_WRITTEN"))
    std::ofstream(std::string(folder) + "/" + std::to_string(++kept) + "-" + name, std::ios::binary) << text;
  return path;
}

using fixture::Slurp;

// A recording as a format before the running digest wrote it: the header's
// number `format`, and each stored digest that of its own frame's state
// (`states`, one a pass of the frame loop, as the scripted platform keeps
// them: the first pass's is frame 1's, frame 0 being what came before it).
std::string AsOldFormat(const std::string& text, int format, const std::vector<uint64_t>& states) {
  const std::string current = std::string(journal::kMagic) + " " + std::to_string(journal::kFormatVersion) + " ";
  EXPECT_EQ(text.rfind(current, 0), 0u);
  std::string out = std::string(journal::kMagic) + " " + std::to_string(format) + " ";
  size_t at = current.size();
  for (long frame = -1; at < text.size(); ++frame) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (frame == 0 && line.rfind("g ", 0) == 0) {  // no game line before format 6
      --frame;
      continue;
    }
    if (line.rfind("e ", 0) == 0) line = "e";  // no result before format 5
    const size_t hash = line.find('#');
    if (hash != std::string::npos && frame >= 1 && static_cast<size_t>(frame) <= states.size()) {
      char hex[20];
      std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(states[frame - 1]));
      line.replace(hash, 17, hex);
    }
    out += line + "\n";
  }
  return out;
}

// The figures a game counts, against the golden games: the largest group
// also as the most tag sounds of one frame (one plays per tagged cell), the
// panels cleared as the score's hundreds; the longest chains as record_golden
// told them (the highest tag), the swaps as the files' typed "a"s (c97: the
// bot swaps only two different kinds). topout-yes-no is a run recorded whole:
// its second game's.
TEST(Replay, GoldenGamesGiveTheirFigures) {
  const struct {
    const char* name;
    GameFigures figures;
  } cases[] = {
      {"chain", {35, 2, 7, 10}},
      {"topout-yes-no", {15, 1, 6, 0}},
      {"long", {242, 3, 7, 84}},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(Play(kDir + "/" + tc.name + ".replay"), "") << tc.name;
    int most = 0, inFrame = 0;
    for (const script::Event& e : script::state().log) {
      if (e.op == script::Op::Flip) inFrame = 0;
      if (e.op == script::Op::PlaySound && e.handle == assetTable[kSlotTagSound]) most = std::max(most, ++inFrame);
    }
    const GameFigures& f = figures;
    EXPECT_EQ(f.largestGroup, most) << tc.name;
    EXPECT_EQ(f.cleared, score / 100) << tc.name;
    EXPECT_EQ(f, tc.figures) << tc.name << ": " << journal::FiguresText(f);
  }
}

TEST(Replay, GoldenGamesFollowTheRules) {
  for (const char* name : {"chain", "topout-yes-no", "long"}) {
    int digests = 0;
    EXPECT_EQ(Play(kDir + "/" + name + ".replay", &digests), "") << name;
    EXPECT_GT(digests, 5) << name << ": the state was checked along the way";
  }
}

TEST(Replay, AChangedRecordingNamesTheFirstFrameThatDiffers) {
  // One random draw of the first board changed: the board differs from the
  // first frame on, and the digest after it says so.
  std::string text = Slurp(kDir + "/chain.replay");
  const size_t draw = text.find(" r") + 2;
  ASSERT_NE(draw, std::string::npos + 2);
  const size_t end = text.find_first_not_of("0123456789", draw);
  const long value = std::stol(text.substr(draw, end - draw));
  text.replace(draw, end - draw, std::to_string(value ^ 1));  // another kind: the draw counts modulo 4
  const std::string problem = Play(Write("changed.replay", text));
  EXPECT_NE(problem.find("frame "), std::string::npos) << problem;
  EXPECT_NE(problem.find("differs"), std::string::npos) << problem;
}

// A stored digest covers every frame before it: a difference that lasts
// two frames and then converges (the cursor moved right and back, between
// two stored digests) is caught at the next one. Before the running digest
// such a replay played to its end as if it matched.
TEST(Replay, ADifferenceThatConvergesIsCaughtAtTheNextDigest) {
  std::vector<uint64_t> recorded;
  const std::string path = Record("converging.replay", [](int frame) { script::state().closed = frame == 150; },
                                  recorded);
  ASSERT_EQ(Play(path), "");
  std::vector<std::string> lines;
  {
    std::string text = Slurp(path), line;
    for (char c : text) {
      if (c != '\n') {
        line += c;
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  // Line 0 is the header, line 1 + f frame f.
  const std::pair<int, std::string> keys[] = {
      {31, "+" + std::to_string(kKeyRight)}, {32, "-" + std::to_string(kKeyRight)},
      {33, "+" + std::to_string(kKeyLeft)}, {34, "-" + std::to_string(kKeyLeft)}};
  for (const auto& [frame, token] : keys) {
    std::string& line = lines.at(1 + frame);
    line += (line.empty() ? "" : " ") + token;
  }
  std::string changed;
  for (const std::string& line : lines) changed += line + "\n";
  EXPECT_EQ(Play(Write("converged.replay", changed)), "frame 60: the game's state differs from the recording");
}

TEST(Replay, RecordedRunPlaysBackTheSame) {
  std::vector<uint64_t> recorded;
  const std::string path = Record("roundtrip.replay", [](int frame) {
    script::State& s = script::state();
    s.chars.clear();
    s.keyDown[kKeyRight] = frame % 10 == 3;
    if (frame % 7 == 0) s.chars.push_back(frame % 14 == 0 ? 'a' : 'q');
    // A panel pressed and dragged a column or two, now and then.
    const int drag = frame % 23;
    s.pointer = drag == 5   ? PointerInput{true, true, 210 + frame % 6 * 40, 590, 210 + frame % 6 * 40, 590}
                : drag == 6 ? PointerInput{false, true, 0, 0, 330, 590}
                : drag == 7 ? PointerInput{false, false, 0, 0, 180 + frame % 9 * 40, 590, true}
                            : PointerInput{};
    s.now += frame % 50 == 0 ? 900 : 0;  // a stall now and then
    s.closed = frame == 700;
  }, recorded);
  EXPECT_EQ(Play(path), "");
  EXPECT_EQ(script::state().digests, recorded);
}

// A drag recorded in format 2, when a drag swapped at each column edge it
// crossed, plays by that rule: the game recorded here by the old rule plays
// back from a format-2 file, and the same file read as today's format goes
// out of step.
TEST(Replay, AFormatTwoRecordingsDragsPlayByTheirOwnRule) {
  std::vector<uint64_t> recorded;
  const std::string path = Record("edges.replay", [](int frame) {
    script::State& s = script::state();
    // Short slides from near a panel's right edge (a swap by the old rule
    // only) and long ones from near its left edge (by the new rule only).
    const int drag = frame % 11, x = kWellLeft + frame % 5 * 40;
    const bool shortSlide = frame % 22 < 11;
    s.pointer = drag == 5   ? PointerInput{true, true, x + (shortSlide ? 38 : 1), 590, x, 590}
                : drag == 6 ? PointerInput{false, false, 0, 0, x + (shortSlide ? 44 : 26), 590, true}
                            : PointerInput{};
    s.pointer.swapsAtEdges = true;
    s.closed = frame == 600;
  }, recorded);
  const std::string problem = Play(path);
  EXPECT_NE(problem.find("frame "), std::string::npos) << "read by today's rule: " << problem;
  EXPECT_EQ(Play(Write("edges-2.replay", AsOldFormat(Slurp(path), 2, recorded))), "");
  EXPECT_EQ(script::state().digests, recorded);
}

// Play on from here, at a table of moments: the replay ends at the pass on
// show and the game goes on live, recorded from that state. The game played
// on replays from its own file to its end, begins from the source's state
// at that pass (its bytes equal those a replay of the source reaches there),
// and says where it came from.
TEST(PlayOn, FromAnyMomentTheGamePlayedOnIsKeptAndReplays) {
  // A game with drags: a panel pressed in pass 23k + 7, held in the next.
  std::vector<uint64_t> recorded;
  const std::string drags = Record("drags.replay", [](int frame) {
    script::State& s = script::state();
    s.chars.clear();
    if (frame % 7 == 0) s.chars.push_back(frame % 14 == 0 ? 'a' : 'q');
    const int drag = frame % 23;
    s.pointer = drag == 6   ? PointerInput{true, true, 250, 590, 250, 590}
                : drag == 7 ? PointerInput{false, true, 0, 0, 330, 590}
                : drag == 8 ? PointerInput{false, false, 0, 0, 330, 590, true}
                            : PointerInput{};
    s.closed = frame == 900;
  }, recorded);
  const std::string formatTwo = Write("drags-2.replay", AsOldFormat(Slurp(drags), 2, recorded));
  using When = std::function<bool(int pump)>;
  const auto inChain = [](int) { return !QueueEmpty() && PeekQueue(-1) >= 2; };
  const auto beforeTheEnd = [](int pump) { return pump == script::state().session.View().Last() - 1; };
  const struct {
    const char* name;
    std::string source;
    When when;  // at this pump, before its input: after that many passes
  } cases[] = {
      {"the first frame", kDir + "/chain.replay", [](int pump) { return pump == 1; }},
      {"during a chain", kDir + "/chain.replay", inChain},
      {"with a panel held", drags, [](int pump) { return pump == 23 * 3 + 8; }},
      {"the last frame before the top-out", kDir + "/topout-yes-no.replay", beforeTheEnd},
      {"a format-2 recording", formatTwo, [](int pump) { return pump == 150; }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::string out = std::string(::testing::TempDir()) + "/played-on.replay";
    std::remove(out.c_str());
    FreshProgram();
    ASSERT_TRUE(ReplayFrom(tc.source.c_str()));
    int tookAt = 0;
    script::state().onFrame = [&](int pump) {
      script::State& s = script::state();
      if (tookAt == 0 && pump > 0 && tc.when(pump)) {
        const bool taken = s.session.TakeOver(tc.source, [&](const journal::GameLine& line, long long clock) {
          s.now = clock;  // the live clock reads on from the replay's
          std::string error;
          EXPECT_TRUE(s.session.RecordNext(out, "test", error, line)) << error;
        });
        EXPECT_TRUE(taken);
        if (!taken) s.closed = true;
        tookAt = pump;
        s.keyDown[kKeyLeft] = s.keyDown[kKeyRight] = false;
        s.pointer = PointerInput{};
      }
      if (tookAt == 0) return;
      // Live: the player raises the stack until it tops out, and answers No.
      s.chars.clear();
      if (pump % 5 == 0) s.chars.push_back('q');
      s.closed = pump > tookAt + 4000;
    };
    RunGame();
    ASSERT_GT(tookAt, 0) << "the moment never came";
    const int liveScore = score;
    EXPECT_FALSE(script::state().session.Replaying());

    // Kept from that state, saying where it came from, and replayed alone.
    journal::Reader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(out, error)) << error;
    ASSERT_TRUE(reader.Game().playedOn);
    EXPECT_EQ(reader.Game().playedOn->from, journal::SourceLabel(tc.source));
    EXPECT_EQ(reader.Game().playedOn->pass, tookAt);
    const std::vector<unsigned char> began = reader.Game().state;
    long long frames = 0;
    bool unfinished = false;
    EXPECT_EQ(journal::Check(out, frames, unfinished), "");
    EXPECT_GE(frames, 2) << "the game went on live";  // frame 0, and at least the pass that topped out
    EXPECT_EQ(Play(out), "");
    EXPECT_EQ(score, liveScore) << "replayed to the end the live game reached";
    // The source's own state at that pass, reached by replaying it.
    std::vector<unsigned char> there;
    FreshProgram();
    ASSERT_TRUE(ReplayFrom(tc.source.c_str()));
    script::state().onFrame = [&](int pump) {
      if (pump == tookAt) GameState().save(there);
      script::state().closed = pump >= tookAt;
    };
    RunGame();
    EXPECT_FALSE(there.empty());
    EXPECT_TRUE(there == began) << "the game played on begins where the source stood";
  }

  // No game in play to go on with: before the first deal, and between the
  // Yes of a run recorded whole and its next deal.
  for (const int pump : {0, -1}) {
    FreshProgram();
    ASSERT_TRUE(ReplayFrom((kDir + "/topout-yes-no.replay").c_str()));
    bool asked = false, refused = false;
    script::state().onFrame = [&](int frame) {
      script::State& s = script::state();
      const bool between = pump < 0 && gameState == kStateNewGame && frame > 1;
      if (!asked && (frame == pump || between)) {
        asked = true;
        refused = !s.session.TakeOver("x", [](const journal::GameLine&, long long) {});
      }
    };
    RunGame();
    EXPECT_TRUE(asked && refused) << (pump == 0 ? "before the first deal" : "between two games");
    EXPECT_EQ(ReplayProblem(), std::string()) << "the replay went on as recorded";
  }

  // A played-on line that says no moment, no game or no state is refused by
  // its line; a state that is no game in play, at the first pass.
  const std::string out = std::string(::testing::TempDir()) + "/played-on.replay";
  const std::string text = Slurp(out);
  const size_t lineStart = text.find('\n') + 1, lineEnd = text.find('\n', lineStart);
  const std::string line = text.substr(lineStart, lineEnd - lineStart), state = line.substr(line.find(" @"));
  // The state a game begun between two games would have: none in play.
  std::vector<unsigned char> between;
  FreshProgram();
  GameState().save(between);
  std::string hex = " @";
  for (unsigned char b : between) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  const struct {
    std::string line, expect;
  } refused[] = {
      {"g on 0 100 chain.replay" + state, "line 2: a game played on from no moment"},
      {"g on x 100 chain.replay" + state, "line 2: a game played on from no moment"},
      {"g on 5 -1 chain.replay" + state, "line 2: a game played on from no moment"},
      {"g on 5 100 a/b" + state, "line 2: a game played on from no game"},
      {"g on 5 100 chain.replay", "line 2: a game played on from no moment"},
      {"g on 5 100 chain.replay @", "line 2: a state that is none"},
      {"g on 5 100 chain.replay" + hex, "no game in play to play on"},
  };
  for (const auto& tc : refused) {
    const std::string bad = text.substr(0, lineStart) + tc.line + text.substr(lineEnd);
    EXPECT_NE(Play(Write("bad-on.replay", bad)).find(tc.expect), std::string::npos) << tc.line.substr(0, 40);
  }
}

// A reader moved part way reads on as it would have: the format (by which
// a pointer is read) and the end mark go with it.
TEST(Replay, AMovedReaderReadsOnAsBefore) {
  const std::string path = Write("moved.replay", "kururira-replay 2 1.0.0\nt1\nt1 p3,250,580,250,580 #0000000000000001\ne\n");
  journal::Reader first;
  std::string error;
  ASSERT_TRUE(first.Open(path, error)) << error;
  journal::Frame f;
  ASSERT_TRUE(first.Next(f, error)) << error;
  journal::Reader moved(std::move(first));
  EXPECT_EQ(moved.Format(), 2);
  ASSERT_TRUE(moved.Next(f, error)) << error;
  EXPECT_TRUE(f.pointer.pressed && f.pointer.swapsAtEdges) << "a format-2 pointer";
  EXPECT_FALSE(moved.Next(f, error));
  EXPECT_EQ(error, "");
  journal::Reader again;
  again = std::move(moved);
  EXPECT_TRUE(again.EndMarked()) << "the end line, read before the move";
}

TEST(Replay, BrokenFilesAreRefusedByLine) {
  const std::string head = "kururira-replay 1 1.0.0\n";
  const std::string head2 = "kururira-replay 2 1.0.0\n";  // the pointer came with format 2
  const struct {
    const char* name;
    std::string text;
    const char* expect;
  } cases[] = {
      {"empty", "", "empty, not a replay"},
      {"not a replay", "hello\n", "line 1: not a replay of this game"},
      {"newer format", "kururira-replay " + std::to_string(journal::kFormatVersion + 1) + " 9.0.0\nt1\n",
       "line 1: made by a newer version"},
      {"truncated", head + "t16,0\nt17 r12", "line 3: cut short"},
      {"garbage", head + "t16,0\nzzz\n", "line 3: unknown token 'zzz'"},
      {"key out of range", head + "+256\n", "line 2: bad key code '+256'"},
      {"key up twice", head + "-14\n", "line 2: key already in that state '-14'"},
      {"clock backwards", head + "t16,-3\n", "line 2: bad clock reading"},
      {"clock overflow", head + "t9007199254740992\nt1\n", "line 3: clock beyond its range"},
      {"NUL bytes", head + "t16" + std::string(5000, '\0') + "\n", "line 2: a NUL byte"},
      {"format that wraps", "kururira-replay 4294967297 1.0.0\nt1\n", "line 1: unknown replay format"},
      {"format with a sign", "kururira-replay +1 1.0.0\nt1\n", "line 1: unknown replay format"},
      {"CR shown escaped", head + "t1 q\r\n", "unknown token 'q\\r'"},
      {"draw out of range", head + "r2147483648\n", "line 2: bad random draw"},
      {"bad digest", head + "#12345\n", "line 2: bad state digest"},
      {"pointer doing nothing", head2 + "p0,1,1,1,1\n", "line 2: bad pointer 'p0,1,1,1,1'"},
      {"pointer flags out of range", head2 + "p8,1,1,1,1\n", "line 2: bad pointer"},
      {"pointer short", head2 + "p1,1,1,1\n", "line 2: bad pointer"},
      {"pointer long", head2 + "p1,1,1,1,1,1\n", "line 2: bad pointer"},
      {"pointer negative", head2 + "p3,1,1,-1,1\n", "line 2: bad pointer"},
      {"pointer far out", head2 + "p3,1,1,65536,1\n", "line 2: bad pointer"},
      {"pointer twice", head2 + "p3,1,1,1,1 p2,0,0,1,1\n", "line 2: bad pointer"},
      {"overlong line", head + std::string(300000, 'y') + "\n", "line 2: line longer than"},
      {"no frames", head, "no frames"},
      {"an end line in format 1", head + "t1\ne\n", "line 3: unknown token 'e'"},
      {"a result in format 2", head2 + "t1\ne 2300 7\n",
       "line 3: a game's result in a format 2 file (results begin with format 5)"},
      {"a pointer in format 1", head + "t1 p3,1,1,1,1\n", "line 2: a pointer in a format-1 replay, which has none: 'p3,1,1,1,1'"},
      {"a clock with a leading zero", head + "t016\n", "line 2: bad clock reading"},
      {"a draw with a leading zero", head + "t16 r07\n", "line 2: bad random draw 'r07'"},
      {"a key with a leading zero", head + "+014\n", "line 2: bad key code '+014'"},
      {"a pointer with a leading zero", head2 + "p3,01,1,1,1\n", "line 2: bad pointer"},
  };
  for (const auto& tc : cases) {
    FreshProgram();
    const std::string path = Write("broken.replay", tc.text);
    EXPECT_EQ(script::state().replayError.find('\r'), std::string::npos) << tc.name;
    EXPECT_FALSE(ReplayFrom(path.c_str())) << tc.name;
    EXPECT_NE(script::state().replayError.find(tc.expect), std::string::npos)
        << tc.name << ": " << script::state().replayError;
  }
}

// The clock past 2^31 ms (24.8 days): the recording holds it and replays it.
TEST(Replay, AClockBeyondTwentyFiveDaysRecordsAndReplays) {
  FreshProgram();
  const std::string path = std::string(::testing::TempDir()) + "/late.replay";
  script::state().now = (1LL << 31) - 2000;
  ASSERT_TRUE(RecordTo(path.c_str(), "test"));
  script::state().onFrame = [](int frame) { script::state().closed = frame == 400; };
  RunGame();
  ASSERT_GT(riseMark, 1LL << 31) << "the stack still rises after the int range";
  const std::vector<uint64_t> recorded = script::state().digests;
  EXPECT_EQ(Play(path), "");
  EXPECT_EQ(script::state().digests, recorded);
}

// Where a replay stops following its recording, the frame it stops in runs on
// values of the recording's, not the machine's: the same file stops in the
// same state whatever the live clock says.
TEST(Replay, TheFrameAReplayStopsInDoesNotDependOnTheMachine) {
  std::string text = Slurp(kDir + "/chain.replay");
  size_t at = 0;
  for (int seen = 0; seen < 100; ++seen) at = text.find("\nt", at + 1);
  const size_t comma = text.find(',', at);
  ASSERT_LT(comma, text.find('\n', at + 1)) << "a frame with two clock readings";
  text.erase(comma, text.find_first_not_of("0123456789", comma + 1) - comma);  // one reading fewer
  const std::string path = Write("short-clock.replay", text);
  auto run = [&path](int msPerFrame) {
    FreshProgram();
    script::state().msPerFrame = msPerFrame;
    script::state().now = 987654;
    EXPECT_TRUE(ReplayFrom(path.c_str()));
    RunGame();
    return std::make_pair(std::string(ReplayProblem()), script::state().digests);
  };
  const auto quick = run(16), slow = run(5000);
  EXPECT_NE(quick.first.find("read the clock more often"), std::string::npos) << quick.first;
  EXPECT_EQ(quick.first, slow.first);
  EXPECT_EQ(quick.second, slow.second) << "the last frame's state depends on the live clock";
}

// A recording altered part way drifts from the game; once the game asks for
// draws that were never recorded (a raise, a new row), the replay stops at
// that frame and says so, whatever the altered frame: never a hang.
TEST(Replay, AnAlteredRecordingStopsWhereItRunsOutOfDraws) {
  const std::string text = Slurp(kDir + "/long.replay");
  std::vector<size_t> lineStarts;  // the frames' lines, after the header and the first board
  for (size_t at = text.find('\n', text.find('\n') + 1); at + 1 < text.size(); at = text.find('\n', at + 1))
    lineStarts.push_back(at + 1);
  int ranDry = 0;
  struct Case {
    const char* what;
    std::function<std::string(size_t)> alter;  // the file, altered at that frame line
  };
  const Case cases[] = {
      {"a typed a made a q",
       [&](size_t line) {
         const size_t at = text.find(" c97", lineStarts[line]);
         return at == std::string::npos ? std::string() : std::string(text).replace(at, 4, " c113");
       }},
      {"a q typed where none was",
       [&](size_t line) {
         const size_t end = text.find('\n', lineStarts[line]);
         return std::string(text).insert(end, end == lineStarts[line] ? "c113" : " c113");
       }},
  };
  for (const Case& c : cases) {
    for (int k = 1; k <= 16; ++k) {
      const size_t line = lineStarts.size() * k / 17;
      const std::string altered = c.alter(line);
      if (altered.empty()) continue;
      const std::string problem = Play(Write("altered.replay", altered));
      // One that changes nothing the game uses (a q while it cannot rise) plays to its end.
      EXPECT_TRUE(problem.empty() || problem.rfind("frame ", 0) == 0) << c.what << " at line " << line << ": " << problem;
      if (problem.find("the game drew more random numbers than recorded") != std::string::npos) ++ranDry;
    }
  }
  EXPECT_GT(ranDry, 4) << "the alterations that ran out of draws";
}

// Every digest is compared: on the frame that closed the window, with the
// state after the frame before; on the frame the game ended in, with the
// state it ended in.
TEST(Replay, EveryStoredDigestIsCompared) {
  const std::string text = Slurp(kDir + "/chain.replay");
  const std::string head = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
  ASSERT_EQ(text.substr(head.size()), "t17 +14\n") << "the game ends with Backspace";
  const std::string closed = Play(Write("closed-digest.replay", head + "x #0123456789abcdef\n"));
  EXPECT_NE(closed.find("differs"), std::string::npos) << closed;
  const std::string ended = Play(Write("last-digest.replay", head + "t17 +14 #0123456789abcdef\n"));
  EXPECT_NE(ended.find("differs"), std::string::npos) << ended;
}

// A recording knows where the game ended: its last frame holds the state the
// game ended in and an end line follows, with the score and speed level. Cut or changed near its end, it is
// refused or stops matching, never played to another end as a whole game.
TEST(Replay, ARecordingKnowsWhereTheGameEnded) {
  FreshProgram();
  const std::string path = std::string(::testing::TempDir()) + "/ended.replay";
  ASSERT_TRUE(RecordTo(path.c_str(), "test"));
  script::state().answers = {false};  // No: the game ends at the question
  script::state().onFrame = [](int frame) {
    script::State& s = script::state();
    s.chars.clear();
    if (frame % 2 == 0) s.chars.push_back('q');
    s.closed = frame == 3000;
  };
  RunGame();
  const std::string whole = Slurp(path);
  const size_t endLine = whole.rfind('\n', whole.size() - 2) + 1;
  const std::string end = whole.substr(endLine);
  ASSERT_EQ(end, "e " + std::to_string(score) + " " + std::to_string(speedLevel) + " " + std::to_string(figures.cleared) +
                     " " + std::to_string(figures.longestChain) + " " + std::to_string(figures.largestGroup) + " " +
                     std::to_string(figures.swaps) + "\n");
  EXPECT_EQ(figures.cleared, score / 100);
  const size_t lastFrame = whole.rfind('\n', endLine - 2) + 1;
  const std::string last = whole.substr(lastFrame, endLine - lastFrame);
  ASSERT_NE(last.find(" n "), std::string::npos) << "the game ended at the question: " << last;
  ASSERT_NE(last.find(" #"), std::string::npos) << "with the state it ended in: " << last;
  const std::string figuresOnward = end.substr(end.find(' ', 2));  // " <speed level> <figures>\n"
  const size_t middle = whole.find('\n', whole.size() / 2) + 1;
  std::string yes = whole;
  yes[lastFrame + last.find(" n ") + 1] = 'y';
  std::string closedInTheMiddle = whole;
  closedInTheMiddle.insert(whole.find('\n', middle), " x");

  const struct {
    const char* name;
    std::string text;
    const char* expect;  // in the problem; "" for a replay to the end
  } cases[] = {
      {"the whole game", whole, ""},
      {"cut at a line part way", whole.substr(0, middle), "cut short at frame"},
      {"cut after its last digest", whole.substr(0, endLine), "cut short at frame"},
      {"the last digest cut off", whole.substr(0, lastFrame + last.find(" #")) + "\ne\n", "cut short at frame"},
      {"an arrow key added to the last frame", whole.substr(0, endLine - 1) + " +203\n" + end, "differs"},
      {"an end without its result", whole.substr(0, endLine) + "e\n", ""},
      {"a result that is not one", whole.substr(0, endLine) + "e 100 x\n", "a game's end that makes no sense"},
      {"a result with a sign", whole.substr(0, endLine) + "e -100 1\n", "a game's end that makes no sense"},
      {"the last answer changed to Yes", yes, "differs"},
      {"a frame after the end", whole + "t17\n", "after the game's end"},
      {"a result the game did not reach", whole.substr(0, endLine) + "e " + std::to_string(score + 100) + figuresOnward,
       "its end line claims"},
      {"a result without its figures",
       whole.substr(0, endLine) + "e " + std::to_string(score) + " " + std::to_string(speedLevel) + "\n",
       "a game's end that makes no sense"},
      {"a swap more than the game made", whole.substr(0, endLine) + end.substr(0, end.rfind(' ') + 1) +
                                              std::to_string(figures.swaps + 1) + "\n",
       "swaps, not the"},
      {"the window closed in the middle", closedInTheMiddle, "a line after the game's end"},
  };
  for (const auto& tc : cases) {
    const std::string problem = Play(Write("changed-end.replay", tc.text));
    if (tc.expect[0] == '\0')
      EXPECT_EQ(problem, "") << tc.name;
    else
      EXPECT_NE(problem.find(tc.expect), std::string::npos) << tc.name << ": " << problem;
  }

  // A game ended by closing its window (most are): its last frame is the
  // close, and its end line's result is compared all the same.
  std::vector<uint64_t> ignored;
  const std::string closedPath = Record("closed-end.replay", [](int frame) { script::state().closed = frame == 200; },
                                        ignored);
  const std::string closedGame = Slurp(closedPath);
  const size_t closedEnd = closedGame.rfind('\n', closedGame.size() - 2) + 1;
  ASSERT_EQ(closedGame.compare(closedEnd, 2, "e "), 0) << closedGame.substr(closedEnd);
  EXPECT_EQ(Play(closedPath), "");
  EXPECT_NE(Play(Write("closed-false-end.replay", closedGame.substr(0, closedEnd) + "e 12345 1 0 0 0 0\n")).find("its end line claims"),
            std::string::npos);

  // The working file of a game that did not end plays as far as it goes,
  // known as unfinished.
  const std::string part = Write("unfinished.replay.part-Ab12Cd", whole.substr(0, middle));
  EXPECT_EQ(Play(part), "");
  EXPECT_TRUE(script::state().session.ReplayUnfinished());
  EXPECT_FALSE(Play(path) != "" || script::state().session.ReplayUnfinished());
}

TEST(Recording, TheOldFileStaysUntilTheNewOneIsWhole) {
  const std::string path = Write("kept.replay", "an earlier recording\n");
  journal::Recorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Start(path, "test", error)) << error;
  recorder.Current().clock.push_back(5);
  recorder.NextFrame();
  EXPECT_EQ(Slurp(path), "an earlier recording\n") << "untouched while the game runs";
  recorder.Checkpoint(7);  // the state the game ended in
  EXPECT_TRUE(recorder.Finish());
  long long frames = 0;
  bool unfinished = false;
  EXPECT_EQ(journal::Check(path, frames, unfinished), "");
  EXPECT_EQ(frames, 2);
}

}  // namespace
