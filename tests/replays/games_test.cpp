// One game, one recording: each game of a run is kept as a file of its own
// that replays alone, a game after the first from the state the one before
// left, and the day's game begun in a running program as the program begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/journal/check.h"
#include "platform/journal/journal.h"
#include "platform/journal/kept.h"
#include "platform/scripted/scripted_platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"
#include "tests/fixtures/program.h"
#include "tests/fixtures/text_file.h"
#include "tests/replays/bot.h"

namespace {

using fixture::Slurp;

std::string TempPath(const std::string& name) { return std::string(::testing::TempDir()) + "/" + name; }

std::string Play(const std::string& path) {
  fixture::FreshProgram();
  if (!ReplayFrom(path.c_str())) return "refused: " + script::state().replayError;
  RunGame();
  return ReplayProblem();
}

std::string Line(const std::string& text, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

// Whether some frame of the recording holds the token.
bool Holds(const std::string& text, const std::string& token) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, end - at, token) == 0) return true;
    at = end + 1;
  }
  return false;
}

std::string EndLine(const std::string& text) {
  const size_t at = text.rfind('\n', text.size() - 2) + 1;
  return text.substr(at, text.size() - at - 1);
}

// A run recorded game by game: `first` for the first game's file, then
// "<stem>-2.replay", ... for the games that follow. The files in order, and
// each game's end as the session told it.
struct Games {
  std::vector<std::string> files;
  std::vector<journal::Session::GameEnd> ends;
};

void RecordEachGame(Games& run, const std::string& stem, const journal::GameLine& first = {}) {
  journal::Session& session = script::state().session;
  run.files.push_back(TempPath(stem + ".replay"));
  std::string error;
  ASSERT_TRUE(session.Record(run.files.back(), "test", error, first)) << error;
  session.OnNextGame([&run, stem](const journal::Session::GameEnd& ended, const journal::GameLine& next) {
    journal::Session& s = script::state().session;
    run.ends.push_back(ended);
    if (next.state.empty()) script::state().now = s.StartClock();  // as the real clock reads on from the start
    run.files.push_back(TempPath(stem + "-" + std::to_string(run.files.size() + 1) + ".replay"));
    std::string why;
    EXPECT_TRUE(s.RecordNext(run.files.back(), "test", why, next)) << why;
  });
}

// Played by the bot, pulled up to the top: Yes at the first question, No at
// the second.
void PlayTwoGames(Games& run) {
  fixture::FreshProgram();
  script::State& s = script::state();
  s.calendar = 1765800000;
  s.answers = {true, false};
  RecordEachGame(run, "each");
  s.onFrame = [](int frame) {
    // A frame of four seconds: the loop held (a pause), not time in play.
    script::state().msPerFrame = frame == 50 ? 4000 : frame % 3 == 2 ? 16 : 17;
    script::state().chars.clear();
    bot::Play(frame, false, kTopOutRow + 2);
    script::state().keyDown[kKeyBackspace] = frame > 20000;
  };
  RunGame();
}

TEST(OneGameOneRecording, EachGameOfARunReplaysFromItsOwnFile) {
  Games run;
  PlayTwoGames(run);
  const int finalScore = score, finalLevel = speedLevel;
  ASSERT_EQ(run.files.size(), 2u);
  ASSERT_EQ(run.ends.size(), 1u);
  const std::string first = Slurp(run.files[0]), second = Slurp(run.files[1]);
  EXPECT_EQ(Line(first, 0), "kururira-replay " + std::to_string(journal::kFormatVersion) + " test");
  EXPECT_EQ(Line(first, 1), "g normal");
  EXPECT_EQ(Line(second, 1).rfind("g normal @", 0), 0u) << "from the state the first game left";
  // Each file holds its own game, ended with its own result: the first at
  // its Yes, the second at its No.
  const auto endLine = [](int points, int level, const GameFigures& f) {
    std::string line = "e " + std::to_string(points) + " " + std::to_string(level);
    for (const int n : {f.cleared, f.longestChain, f.largestGroup, f.swaps}) line += " " + std::to_string(n);
    return line;
  };
  ASSERT_TRUE(run.ends[0].result.figures);
  EXPECT_EQ(EndLine(first), endLine(run.ends[0].result.score, run.ends[0].result.speedLevel, *run.ends[0].result.figures));
  EXPECT_EQ(EndLine(second), endLine(finalScore, finalLevel, figures));
  EXPECT_EQ(run.ends[0].result.figures->cleared, run.ends[0].result.score / 100) << "each game counts its own";
  EXPECT_TRUE(Holds(first, "y"));
  EXPECT_FALSE(Holds(first, "n"));
  EXPECT_FALSE(Holds(second, "y"));
  EXPECT_TRUE(Holds(second, "n"));
  EXPECT_TRUE(Holds(second, "s1765800000")) << "the second game holds its own seed";
  EXPECT_GT(run.ends[0].ms, 0);
  EXPECT_LT(run.ends[0].ms, 17LL * std::count(first.begin(), first.end(), '\n')) << "the held frame is not time in play";
  // One length: the end's, the list's, and the replay's at its end and in all.
  EXPECT_EQ(journal::Summarize(run.files[0]).ms, run.ends[0].ms);
  // Each replays alone, every digest checked, to the result it claims.
  for (const std::string& file : run.files) {
    EXPECT_EQ(Play(file), "") << file;
    EXPECT_GT(script::state().session.DigestsChecked(), 1) << file;
    EXPECT_EQ(script::state().session.ReplayRecordedMs(), journal::Summarize(file).ms) << file;
    EXPECT_EQ(script::state().session.ReplayPlayedMs(), journal::Summarize(file).ms) << file;
  }
  EXPECT_EQ(score, finalScore);
  // Such a second game kept before the game counted its figures (format 6):
  // its state, without them, is still one to begin from.
  EXPECT_EQ(Play(std::string(KURURIRA_REPLAY_DIR) + "/following-6.replay"), "");
  EXPECT_GT(script::state().session.DigestsChecked(), 1);
  EXPECT_EQ(figures.cleared, score / 100) << "counted from the state on";
}

TEST(OneGameOneRecording, AStateTheGameCannotBeInIsRefused) {
  Games run;
  PlayTwoGames(run);
  ASSERT_EQ(run.files.size(), 2u);
  const std::string second = Slurp(run.files[1]);
  const std::string stateLine = Line(second, 1);
  // The same state with one change, through the game's own doors.
  const GameStateDoors doors = GameState();
  std::vector<unsigned char> bytes;
  for (size_t i = 10; i + 1 < stateLine.size(); i += 2) bytes.push_back(std::stoi(stateLine.substr(i, 2), nullptr, 16));
  const auto changed = [&](auto change) {
    fixture::FreshProgram();
    EXPECT_TRUE(doors.restore(bytes));
    change();
    std::vector<unsigned char> out;
    doors.save(out);
    std::string line = "g normal @";
    for (unsigned char b : out) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", b);
      line += hex;
    }
    return line;
  };
  const struct {
    const char* name;
    std::string line;
    const char* expect;  // "" for a replay to its end
  } cases[] = {
      {"as recorded", stateLine, ""},
      {"a game in progress", changed([] { gameState = kStatePlaying; }), "not one about to be dealt"},
      {"a kind no panel has", changed([] { CellAt(2, 4).kind = 7; }), "kind 7"},
      {"a cursor outside the well", changed([] { cursorColumn = 9; }), "cursorColumn 9"},
      {"a panel size of nothing", changed([] { panelSize = 0; }), "panelSize 0"},
      {"an erase queue longer than its room", changed([] { eraseQueue.count = 5000; }), "erase queue count"},
      {"a clock before the program began", changed([] { riseMark = -5; }), "clock at -5"},
      {"an erased marker whose next tag would overflow", changed([] { CellAt(1, 3).kind = 2000000000; }), "a tag beyond"},
      {"bytes of no state", "g normal @0102", "not a state of this game"},
  };
  for (const auto& tc : cases) {
    std::string text = second;
    text.replace(text.find(stateLine), stateLine.size(), tc.line);
    const std::string problem = Play(fixture::WriteText(TempPath("state.replay"), text));
    if (tc.expect[0] == '\0') {
      EXPECT_EQ(problem, "") << tc.name;
    } else {
      EXPECT_NE(problem.find("frame 1: the state it begins from is not one the game can be in"), std::string::npos)
          << tc.name << ": " << problem;
      EXPECT_NE(problem.find(tc.expect), std::string::npos) << tc.name << ": " << problem;
    }
  }
}

// A run begun faster (--speed N): each of its games is dealt at level N, its
// timers that level's from the first frame, says so in its game line, and
// replays at it alone; the rules go on from there (a level a 1000 points).
TEST(OneGameOneRecording, AGameBegunFasterIsDealtAndReplayedAtItsSpeed) {
  for (int speed : {2, 50, 99}) {
    fixture::FreshProgram();
    script::State& s = script::state();
    s.calendar = 1765800000;
    s.answers = {true, false};
    StartAtSpeed(speed);
    Games run;
    RecordEachGame(run, "speed" + std::to_string(speed));
    static int dealt;
    dealt = 0;
    s.onFrame = [](int frame) {
      if (frame == 2) dealt = speedLevel;  // the first game's, once dealt
      script::state().chars.clear();
      bot::Play(frame, false, kTopOutRow + 2);
      script::state().keyDown[kKeyBackspace] = frame > 20000;
    };
    RunGame();
    ASSERT_EQ(run.files.size(), 2u) << speed;
    EXPECT_EQ(dealt, speed);
    const std::string first = Slurp(run.files[0]), second = Slurp(run.files[1]);
    EXPECT_EQ(Line(first, 1), "g speed " + std::to_string(speed));
    EXPECT_EQ(Line(second, 1).rfind("g speed " + std::to_string(speed) + " @", 0), 0u) << "the next game too";
    EXPECT_GE(run.ends[0].result.speedLevel, speed);
    for (const std::string& file : run.files) {
      EXPECT_EQ(Play(file), "") << file;
      EXPECT_EQ(journal::Summarize(file).speed, speed) << file;
    }
  }
  // A game line of no level a game can begin at is refused by its line.
  Games run;
  PlayTwoGames(run);
  const std::string text = Slurp(run.files[0]);
  for (const char* line : {"g speed 1", "g speed 0", "g speed 100", "g speed 05", "g speed x", "g speed 50x",
                           "g speed 50 @zz"}) {
    std::string bad = text;
    bad.replace(bad.find("g normal"), 8, line);
    const std::string problem = Play(fixture::WriteText(TempPath("speed.replay"), bad));
    EXPECT_NE(problem.find("refused: "), std::string::npos) << line << ": " << problem;
    EXPECT_NE(problem.find("line 2"), std::string::npos) << line << ": " << problem;
  }
}

// The day's game asked in the middle of a game is the same game, frame for
// frame, as the day's game a program starts with.
TEST(OneGameOneRecording, TheDaysGameBegunLaterIsTheDaysGameFromTheStart) {
  static constexpr unsigned kMidnight = 1767225600;  // 2026-01-01
  const auto play = [](int offset) {
    return [offset](int frame) {
      script::State& s = script::state();
      s.msPerFrame = (frame - offset + 3000) % 3 == 2 ? 16 : 17;
      s.chars.clear();
      if (frame >= offset) bot::Play(frame - offset, true, 6);
      if (frame == offset - 1) {
        for (bool& down : s.keyDown) down = false;
        s.day = kMidnight;  // the scripted calendar's side of PlayTheDay
        EXPECT_TRUE(s.session.AskTheDay("2026-01-01"));
      }
      s.closed = frame == offset + 600;
    };
  };
  // In a run begun faster too: the day's game begins at 1, as everyone's.
  const auto runThenTheDay = [&](Games& later, int speed) {
    fixture::FreshProgram();
    script::state().calendar = 1765800000;
    if (speed > 1) StartAtSpeed(speed);
    RecordEachGame(later, "later" + std::to_string(speed));
    script::state().onFrame = play(250);
    RunGame();
    ASSERT_EQ(later.files.size(), 2u);
    ASSERT_EQ(later.ends.size(), 1u);
    EXPECT_FALSE(later.ends[0].game.day) << "the game before it was a normal one";
    EXPECT_EQ(later.ends[0].game.speed, speed);
  };
  Games later, faster;
  runThenTheDay(later, 1);
  runThenTheDay(faster, 50);

  fixture::FreshProgram();
  script::state().calendar = 1765800000;
  script::state().day = kMidnight;
  Games fresh;
  journal::GameLine day;
  day.day = "2026-01-01";
  RecordEachGame(fresh, "fresh", day);
  script::state().onFrame = play(0);
  RunGame();
  ASSERT_EQ(fresh.files.size(), 1u);

  const std::string begunLater = Slurp(later.files[1]), fromTheStart = Slurp(fresh.files[0]);
  EXPECT_EQ(Line(begunLater, 1), "g day 2026-01-01");
  EXPECT_TRUE(Holds(begunLater, "s1767225600"));
  EXPECT_EQ(begunLater, fromTheStart) << "nothing carried over from the game before, its clocks neither";
  EXPECT_EQ(Play(later.files[1]), "");
  ASSERT_EQ(faster.files.size(), 2u);
  EXPECT_EQ(Slurp(faster.files[1]), fromTheStart) << "the day's game begun in a run begun faster";
}

// A speed chosen on the how-to-play card part way through a run: the game
// in progress ends, and a game at that level begins as the program does,
// byte for byte the game a run begun there (--speed) deals first; the games
// after it begin there too.
TEST(OneGameOneRecording, AGameAtAChosenSpeedBeginsAsTheProgramDoes) {
  const auto play = [](int offset, bool ask) {
    return [offset, ask](int frame) {
      script::State& s = script::state();
      s.msPerFrame = (frame - offset + 3000) % 3 == 2 ? 16 : 17;
      s.chars.clear();
      if (frame >= offset) bot::Play(frame - offset, false, kTopOutRow + 2);
      if (ask && frame == offset - 1) {
        for (bool& down : s.keyDown) down = false;
        EXPECT_TRUE(s.session.AskTheSpeed(50));
      }
      s.closed = frame == offset + 3000;
    };
  };
  fixture::FreshProgram();
  script::state().calendar = 1765800000;
  script::state().answers = {true, false};
  Games later;
  RecordEachGame(later, "chosen");
  script::state().onFrame = play(250, true);
  RunGame();
  ASSERT_GE(later.files.size(), 2u);
  EXPECT_EQ(later.ends[0].game.speed, 1) << "the game before it";

  fixture::FreshProgram();
  script::state().calendar = 1765800000;
  script::state().answers = {true, false};
  StartAtSpeed(50);
  Games fresh;
  RecordEachGame(fresh, "at-fifty");
  script::state().onFrame = play(0, false);
  RunGame();
  const std::string chosen = Slurp(later.files[1]);
  EXPECT_EQ(Line(chosen, 1), "g speed 50");
  EXPECT_EQ(chosen, Slurp(fresh.files[0])) << "nothing carried over from the game before, its clocks neither";
  EXPECT_EQ(Play(later.files[1]), "");
  // Played again after its question: at 50 too.
  ASSERT_EQ(later.files.size(), 3u);
  EXPECT_EQ(Line(Slurp(later.files[2]), 1).rfind("g speed 50 @", 0), 0u);
  // Nowhere to begin one where a run is one recording.
  fixture::FreshProgram();
  EXPECT_FALSE(script::state().session.AskTheSpeed(50));
}

TEST(OneGameOneRecording, ARunRecordedWholeStaysOneFile) {
  fixture::FreshProgram();
  script::State& s = script::state();
  s.calendar = 1765800000;
  s.answers = {true, false};
  const std::string path = TempPath("whole.replay");
  ASSERT_TRUE(RecordTo(path.c_str(), "test"));
  EXPECT_FALSE(s.session.AskTheDay("2026-01-01")) << "no day's game inside a run recorded whole";
  s.onFrame = [](int frame) {
    script::state().msPerFrame = 17;
    bot::Play(frame, false, kTopOutRow + 2);
    script::state().keyDown[kKeyBackspace] = frame > 20000;
  };
  RunGame();
  const std::string whole = Slurp(path);
  EXPECT_TRUE(Holds(whole, "y"));
  EXPECT_TRUE(Holds(whole, "n"));
  EXPECT_EQ(Play(path), "");
}

// A day's game is held to its word: dealt from its day's midnight, and the
// only game in its file.
TEST(OneGameOneRecording, ACheckHoldsADaysGameToItsDayAndToOneGame) {
  const std::string path = fixture::WriteText(TempPath("said.replay"), "kururira-replay 6 test\ng day 2026-01-01\nt0\nt1 #0000000000000000\ne 0 1\n");
  const struct {
    const char* name;
    std::vector<unsigned> seeds;
    const char* problem;  // "" for a fair deal
  } cases[] = {
      {"its day's midnight", {1767225600}, ""},
      {"another day's", {1767312000}, "frame 1: the day's game of 2026-01-01 is dealt from the seed 1767312000, that of 2026-01-02"},
      {"no day's midnight", {1767225601}, "is dealt from the seed 1767225601, no day's midnight"},
      {"a run recorded whole", {1767225600, 1767225999}, "goes on into another game"},
  };
  for (const auto& tc : cases) {
    journal::Session session;
    std::string error;
    ASSERT_TRUE(session.Replay(path, error)) << error;
    journal::Checker checker;
    for (unsigned seed : tc.seeds) checker.Seeded(seed);
    const journal::CheckReport r = checker.Report(session, 2, false);
    EXPECT_EQ(r.fair, tc.problem[0] == '\0') << tc.name;
    EXPECT_EQ(r.day, std::optional<std::string>("2026-01-01")) << tc.name;
    if (tc.problem[0] != '\0') {
      EXPECT_NE(r.problem.find(tc.problem), std::string::npos) << tc.name << ": " << r.problem;
    }
  }
}

}  // namespace
