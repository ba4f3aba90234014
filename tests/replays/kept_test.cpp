// The kept games: their names, the list, and the rotation that keeps the
// newest within a count and a size and touches nothing else in the folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/journal/journal.h"
#include "platform/journal/kept.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own, under the test's scratch folder.
std::string Folder(const std::string& name) {
  const std::string folder = std::string(::testing::TempDir()) + "/kept-" + name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void Put(const std::string& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::binary) << text;
}

std::vector<std::string> Names(const std::string& folder) {
  std::string why;
  std::vector<std::string> names;
  for (const journal::KeptGame& g : journal::KeptGames(folder, why)) names.push_back(g.name);
  EXPECT_EQ(why, "");
  return names;
}

// Frames of a game in play, one every 17 ms, for `ms` of its time.
std::string InPlay(long long ms) {
  std::string frames;
  for (long long t = 0; t < ms; t += 17) frames += "t17\n";
  return frames;
}

// 1:05 in play.
const std::string kGame = "kururira-replay 5 test\nt17,0 #0123456789abcdef\n" + InPlay(65000) + "e 2300 7\n";

TEST(KeptGames, NamesAreTheStartTimeAndOnlyThoseCount) {
  const std::string name = journal::KeptName(1798761600, 1);  // a moment of 2027
  EXPECT_TRUE(journal::IsKeptName(name)) << name;
  EXPECT_EQ(name.size(), std::string("2027-01-01_00-00-00.replay").size());
  EXPECT_EQ(journal::KeptName(1798761600, 2), name.substr(0, 19) + "-2.replay");
  const struct {
    const char* name;
    bool kept;
  } cases[] = {
      {"2027-01-02_23-27-49.replay", true},
      {"2027-01-02_23-27-49-3.replay", true},
      {"2027-01-02_23-27-49.replay.part-Ab12Cd", true},  // a game that did not end
      {"2027-01-02_23-27-49-.replay", false},
      {"2027-01-02 23-27-49.replay", false},
      {"2027-01-02_23-27-49.replay~", false},
      {"2027-01-02_23-27-4x.replay", false},
      {"notes.txt", false},
      {"game.replay", false},
      {"2027-01-02_23-27-49", false},
  };
  for (const auto& tc : cases) EXPECT_EQ(journal::IsKeptName(tc.name), tc.kept) << tc.name;
}

// Two copies started in the same second (each with settings of its own) keep
// two games: the second sees the first's working file.
TEST(KeptGames, AGameOfTheSameSecondGetsANameOfItsOwn) {
  const std::string folder = Folder("same-second");
  const long long now = 1798761600;
  const std::string first = journal::KeptName(now, 1);
  EXPECT_EQ(journal::FreeKeptName(folder, now), first);
  Put(folder, first + ".part-Ab12Cd", "");
  EXPECT_EQ(journal::FreeKeptName(folder, now), journal::KeptName(now, 2));
  Put(folder, journal::KeptName(now, 2), "");
  Put(folder, first.substr(0, first.size() - 7) + "-3.replayish", "");  // not a name of ours
  EXPECT_EQ(journal::FreeKeptName(folder, now), journal::KeptName(now, 3));
}

// Two copies started in the same second both chose the first free name
// before either had a file: each game is kept, the second under the next
// name, and neither replaces the other.
TEST(KeptGames, TwoCopiesThatChoseOneNameKeepAGameEach) {
  const std::string folder = Folder("clash");
  const long long now = 1798761600;
  const std::string name = journal::FreeKeptName(folder, now);
  const auto at = [&](int n) { return folder + "/" + journal::KeptName(now, n); };
  journal::Writer first, second;
  std::string error;
  ASSERT_TRUE(first.Open(folder + "/" + name, "test", error)) << error;
  ASSERT_TRUE(second.Open(folder + "/" + name, "test", error)) << error;
  first.PlaceAtAFreeName(at);
  second.PlaceAtAFreeName(at);
  ASSERT_TRUE(first.WriteEnd(journal::Result{100, 1, std::nullopt}));
  ASSERT_TRUE(second.WriteEnd(journal::Result{200, 2, std::nullopt}));
  ASSERT_TRUE(second.Close()) << second.Error();
  ASSERT_TRUE(first.Close()) << first.Error();
  EXPECT_EQ(second.Path(), at(1));
  EXPECT_EQ(first.Path(), at(2));
  EXPECT_EQ(Names(folder), (std::vector<std::string>{journal::KeptName(now, 1), journal::KeptName(now, 2)}));
  std::ifstream one(at(1)), two(at(2));
  const std::string secondText((std::istreambuf_iterator<char>(one)), std::istreambuf_iterator<char>());
  const std::string firstText((std::istreambuf_iterator<char>(two)), std::istreambuf_iterator<char>());
  EXPECT_NE(secondText.find("e 200 2"), std::string::npos) << secondText;
  EXPECT_NE(firstText.find("e 100 1"), std::string::npos) << firstText;
}

TEST(KeptGames, RotationKeepsTheNewestWithinTheCountAndTheSize) {
  const struct {
    const char* name;
    int games;            // kept games in the folder, one second apart, 100 bytes each
    int maxGames;
    long long maxBytes;
    int left;             // the newest this many stay
  } cases[] = {
      {"under both limits", 5, 10, 10000, 5},
      {"over the count", 12, 10, 100000, 10},
      {"over the size", 8, 50, 450, 4},
      {"the one just written is never removed", 3, 0, 0, 1},
  };
  for (const auto& tc : cases) {
    const std::string folder = Folder("rotate");
    for (int i = 0; i < tc.games; ++i) Put(folder, journal::KeptName(1798761600 + i, 1), std::string(100, 'x'));
    Put(folder, "notes.txt", std::string(5000, 'n'));  // the player's own file stays
    fs::create_directory(folder + "/" + journal::KeptName(1700000000, 1));  // so does a folder
    const std::vector<std::string> before = Names(folder);
    const std::string newest = folder + "/" + before.back();
    EXPECT_EQ(journal::Rotate(folder, newest, tc.maxGames, tc.maxBytes), tc.games - tc.left) << tc.name;
    const std::vector<std::string> after = Names(folder);
    EXPECT_EQ(after, std::vector<std::string>(before.end() - tc.left, before.end())) << tc.name;
    EXPECT_TRUE(fs::exists(folder + "/notes.txt")) << tc.name;
    EXPECT_TRUE(fs::is_directory(folder + "/" + journal::KeptName(1700000000, 1))) << tc.name;
  }
}

TEST(KeptGames, TheListShowsEachGamesLengthAndResult) {
  const std::string folder = Folder("list");
  Put(folder, "2027-01-02_10-00-00.replay", kGame);
  Put(folder, "2027-01-02_11-00-00.replay", "kururira-replay 4 test\nt17 #0123456789abcdef\ne\n");
  // 3:20 in play, a pause of a minute and a half between: not counted.
  Put(folder, "2027-01-02_12-00-00.replay.part-Ab12Cd",
      "kururira-replay 5 test\nt17\n" + InPlay(120000) + "t90000\n" + InPlay(80000));
  Put(folder, "2027-01-02_13-00-00.replay", "not a replay\n");
  // A working file whose last line a power cut tore off; a whole format-1 game.
  Put(folder, "2027-01-02_14-00-00.replay.part-Zz99Yy", "kururira-replay 5 test\nt17\n" + InPlay(61000) + "t620");
  Put(folder, "2027-01-02_15-00-00.replay", "kururira-replay 1 test\nt17,0\n" + InPlay(2000));
  std::string why;
  const std::vector<journal::KeptGame> games = journal::KeptGames(folder, why);
  ASSERT_EQ(games.size(), 6u);
  // Three of one day's games and another day's: each marked, the best of each day too.
  const char* dayGames[][2] = {{"2027-01-03_09-00-00.replay", "900"}, {"2027-01-03_10-00-00.replay", "1500"},
                               {"2027-01-03_11-00-00.replay.part-Qq11Ww", ""}, {"2027-01-03_12-00-00.replay", "100"}};
  for (const auto& [name, score] : dayGames)
    Put(folder, name, std::string("kururira-replay 5 test\nt17 s") + (std::string(score) == "100" ? "1767312000" : "1767225600") +
                          " r1\n" + InPlay(65000) + "t17 #0123456789abcdef\n" + (score[0] != '\0' ? std::string("e ") + score + " 2\n" : ""));
  Put(folder, "2027-01-03_13-00-00.replay",
      "kururira-replay 5 test\nt17 s1767225601 r1\n" + InPlay(65000) + "t17 #0123456789abcdef\ne 5000 2\n");
  Put(folder, "2027-01-03_14-00-00.replay",
      "kururira-replay 6 test\ng speed 50\nt17\n" + InPlay(65000) + "t17 #0123456789abcdef\ne 300 50\n");
  std::string list;
  for (const std::string& line : journal::ListLines(journal::KeptGames(folder, why))) list += line + "\n";
  for (const char* line : {
           "2027-01-03_09-00-00.replay  (the day's game 2026-01-01)\n",
           "2027-01-03_10-00-00.replay  (the day's game 2026-01-01, the day's best)\n",
           "2027-01-03_11-00-00.replay.part-Qq11Ww  (unfinished)  (the day's game 2026-01-01)\n",
           "2027-01-03_12-00-00.replay  (the day's game 2026-01-02, the day's best)\n",
           "2027-01-03_13-00-00.replay\n", "2027-01-03_14-00-00.replay  (from speed 50)\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << " in\n" << list;
  std::vector<std::string> lines;
  for (const journal::KeptGame& g : games) lines.push_back(journal::Describe(g, journal::Summarize(g.path)));
  EXPECT_EQ(lines[0], "2027-01-02 10:00:00    1:05    2300     7      -     -     -     -  2027-01-02_10-00-00.replay");
  EXPECT_EQ(lines[1], "2027-01-02 11:00:00    0:00       -     -      -     -     -     -  2027-01-02_11-00-00.replay");
  EXPECT_EQ(lines[2], "2027-01-02 12:00:00    3:20       -     -      -     -     -     -  "
            "2027-01-02_12-00-00.replay.part-Ab12Cd  (unfinished)");
  EXPECT_NE(lines[3].find("(cannot be read)"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "2027-01-02 14:00:00    1:01       -     -      -     -     -     -  "
            "2027-01-02_14-00-00.replay.part-Zz99Yy  (unfinished)");
  EXPECT_EQ(lines[5], "2027-01-02 15:00:00    0:02       -     -      -     -     -     -  2027-01-02_15-00-00.replay");
  // The page's list takes the same summary from the program, as JSON.
  const struct {
    std::string path, json;
  } summaries[] = {
      {games[2].path, R"j({"ms": 200005, "ended": false, "score": null, "level": null, "day": null, "speed": 1, "cleared": null, "chain": null, "group": null, "swaps": null, "playedOn": null, "problem": null})j"},
      {folder + "/2027-01-03_14-00-00.replay",
       R"j({"ms": 65025, "ended": true, "score": 300, "level": 50, "day": null, "speed": 50, "cleared": null, "chain": null, "group": null, "swaps": null, "playedOn": null, "problem": null})j"},
      {folder + "/2027-01-03_10-00-00.replay",
       R"j({"ms": 65025, "ended": true, "score": 1500, "level": 2, "day": "2026-01-01", "speed": 1, "cleared": null, "chain": null, "group": null, "swaps": null, "playedOn": null, "problem": null})j"},
  };
  for (const auto& tc : summaries) EXPECT_EQ(journal::SummaryLine(journal::Summarize(tc.path)), tc.json) << tc.path;
  const std::string unread = journal::SummaryLine(journal::Summarize(games[3].path));
  EXPECT_EQ(unread.rfind(R"({"ms": 0, "ended": false, "score": null, "level": null, "day": null, "speed": 1, "cleared": null, "chain": null, )"
                        R"("group": null, "swaps": null, "playedOn": null, "problem": ")", 0), 0u)
      << unread;
  EXPECT_NE(unread.find("not a replay of this game\"}"), std::string::npos) << unread;
  // The torn working file plays as far as its whole lines go; the same
  // bytes under a finished game's name are a file cut short.
  long long frames = 0;
  bool unfinished = false;
  EXPECT_EQ(journal::Check(games[4].path, frames, unfinished), "");
  EXPECT_TRUE(unfinished);
  EXPECT_EQ(frames, 1 + (61000 + 16) / 17);  // the frame 0, those in play, not the torn one
  Put(folder, "torn.replay", "kururira-replay 5 test\nt17\nt61000\nt620");
  EXPECT_NE(journal::Check(folder + "/torn.replay", frames, unfinished).find("cut short (the file is truncated)"),
            std::string::npos);
}

// The end of a game beside the earlier ones of its kind, and the list's
// marks: a second game that beats the first in some figures and not others.
TEST(KeptGames, TheEndAndTheListCompareEachFigureWithTheBestOfItsKind) {
  const std::string folder = Folder("bests");
  const auto game = [](const std::string& line, const std::string& end, long long ms) {
    return "kururira-replay 7 test\n" + line + "\nt17\n" + InPlay(ms) + "t17 #0123456789abcdef\n" + end + "\n";
  };
  // score level cleared chain group swaps: the first 1:00, the second 2:00.
  Put(folder, "2027-01-02_10-00-00.replay", game("g normal", "e 1200 2 12 1 5 60", 60000));
  Put(folder, "2027-01-02_11-00-00.replay", game("g normal", "e 3000 4 30 3 5 90", 120000));
  // Other kinds, far better, and a game kept before the figures: none counts.
  Put(folder, "2027-01-02_12-00-00.replay", game("g speed 50", "e 90000 60 900 9 9 900", 60000));
  Put(folder, "2027-01-02_13-00-00.replay", game("g day 2027-01-02", "e 90000 60 900 9 9 900", 60000));
  Put(folder, "2027-01-02_14-00-00.replay", "kururira-replay 6 test\ng normal\nt17\n" + InPlay(90000) + "e 2000 3\n");
  std::string why;
  const std::vector<journal::KeptGame> games = journal::KeptGames(folder, why);
  ASSERT_EQ(games.size(), 5u) << why;
  std::vector<journal::Summary> all;
  for (const journal::KeptGame& g : games) all.push_back(journal::Summarize(g.path));
  EXPECT_EQ(journal::KindOf(all[0]), "from speed 1");
  EXPECT_EQ(journal::KindOf(all[2]), "from speed 50");
  EXPECT_EQ(journal::KindOf(all[3]), "the day's game");

  // The second game's end, beside the others.
  std::vector<journal::Summary> before = all;
  before.erase(before.begin() + 1);
  const struct {
    const char *label, *value, *best;
    bool beaten;
  } wanted[] = {{"SCORE", "3000", "2000", true},       {"SPEED", "4", "3", true},
                {"TIME", "2:00", "1:30", true},        {"PANELS CLEARED", "30", "12", true},
                {"LONGEST CHAIN", "3", "1", true},     {"LARGEST GROUP", "5", "5", false},
                {"SWAPS A MINUTE", "45", "60", false}};
  const std::vector<journal::FigureRow> rows = journal::EndFigures(all[1], before);
  ASSERT_EQ(rows.size(), std::size(wanted));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].label, wanted[i].label);
    EXPECT_EQ(rows[i].value, wanted[i].value) << wanted[i].label;
    EXPECT_EQ(rows[i].best, wanted[i].best) << wanted[i].label;
    EXPECT_EQ(rows[i].beaten, wanted[i].beaten) << wanted[i].label;
  }
  // The first game of its kind has no best beside it.
  for (const journal::FigureRow& row : journal::EndFigures(all[2], {all[0], all[1], all[3]})) {
    EXPECT_EQ(row.best, "") << row.label;
    EXPECT_FALSE(row.beaten) << row.label;
  }

  // The list: each figure's best of its kind marked.
  const std::vector<std::string> lines = journal::ListLines(games);
  EXPECT_EQ(lines[0], "2027-01-02 10:00:00    1:00    1200     2     12     1    5*   60*  2027-01-02_10-00-00.replay");
  EXPECT_EQ(lines[1], "2027-01-02 11:00:00    2:00   3000*    4*    30*    3*    5*    45  2027-01-02_11-00-00.replay");
  EXPECT_EQ(lines[4], "2027-01-02 14:00:00    1:30    2000     3      -     -     -     -  2027-01-02_14-00-00.replay");
  EXPECT_NE(lines[2].find(" 90000*"), std::string::npos) << lines[2];
  // The page's list is told the same figures.
  EXPECT_EQ(journal::SummaryLine(all[1]),
            R"({"ms": 120020, "ended": true, "score": 3000, "level": 4, "day": null, "speed": 1, "cleared": 30, )"
            R"("chain": 3, "group": 5, "swaps": 90, "playedOn": null, "problem": null})");
}

// What the list and the messages print of a name from outside: nothing a
// terminal would act on (a C0 or C1 control, a bidirectional override, a
// byte that is not UTF-8) reaches it raw; readable UTF-8 does.
TEST(KeptGames, NamesReachTheTerminalWithNothingItWouldActOn) {
  const struct {
    std::string raw, shown;
  } cases[] = {
      {"plain-name.replay", "plain-name.replay"},
      {"a\x1b[2Jb\x07", "a\\x1B[2Jb\\x07"},
      {"line\nbreak\r", "line\\nbreak\\r"},
      {"csi\xc2\x9b" "31m", "csi\\u009B31m"},              // U+009B, UTF-8
      {"lone\x9b", "lone\\x9B"},                            // a bare C1 byte
      {"rtl\xe2\x80\xaeyalp.replay", "rtl\\u202Eyalp.replay"},  // U+202E
      {"iso\xe2\x81\xa6x", "iso\\u2066x"},                   // U+2066
      {"\xe3\x82\xaf\xe3\x83\xab\xc3\xa9", "\xe3\x82\xaf\xe3\x83\xab\xc3\xa9"},  // kana, e-acute
      {"over\xc0\xafx", "over\\xC0\\xAFx"},                  // an overlong '/'
      {"cut\xe3\x82", "cut\\xE3\\x82"},                      // a sequence cut short
      {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(journal::Printable(c.raw, 64), c.shown) << c.shown;
  EXPECT_EQ(journal::Printable("abcdef", 3), "abc...");
}

}  // namespace
