// The kept games: without --record, each run of the desktop game is recorded
// into the player's data folder under the time it started, and the oldest
// are removed beyond a count and a size.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "journal.h"

namespace journal {

constexpr int kKeptGamesMax = 50;
constexpr long long kKeptBytesMax = 50LL << 20;

// <data home>/kururira/replays; "" when the player has no data home.
std::string KeptFolder();
// "2027-01-02_23-27-49.replay" for a game started then (local time); a
// second attempt at the same second gets "-2" before the suffix, and so on.
std::string KeptName(long long startSeconds, int attempt);
// A day's game's result line, kept beside it: "<name>.result".
constexpr char kResultSuffix[] = ".result";
std::string ResultPath(const std::string& keptPath);
bool KeepResultLine(const std::string& keptPath, const std::string& line, std::string& why);
// A name KeptName makes, or its working file (a game that did not end).
bool IsKeptName(const std::string& name);
// The first of KeptName's names for a game started then that nothing in the
// folder has yet, not even as the working file of a game being recorded
// (another copy of the game, started the same second); "" when none is free.
// Its attempt number in `attempt` when asked.
std::string FreeKeptName(const std::string& folder, long long startSeconds, int* attempt = nullptr);

struct KeptGame {
  std::string name, path;
  long long bytes = 0;    // the file's own size
  bool future = false;    // its name is dated after tomorrow: a clock that was wrong
};
// The kept games in the folder, oldest first (those dated in the future
// before all others); nothing else in it counts. Only the folder's own
// regular files are games: links under a game's name are passed over, and
// counted in `links` when asked.
std::vector<KeptGame> KeptGames(const std::string& folder, std::string& why, int* links = nullptr);
// Keeps the newest kept games within maxGames and maxBytes: from the newest
// back, a game that no longer fits goes (one that alone breaks a limit goes
// by itself, the others stay). Never removes `keep` (the one just written)
// or a game another copy is still recording. A game's result line goes with
// it. Returns how many went.
int Rotate(const std::string& folder, const std::string& keep, int maxGames, long long maxBytes);

// What a list shows of one recording, read through once.
struct Summary {
  long long frames = 0;
  long long ms = 0;  // its time in play (PlayTime)
  bool ended = false;
  std::optional<Result> result;
  std::optional<std::string> day;  // the day's game of this day (before format 6: its first game was)
  int speed = 1;                   // the speed level it began at
  std::optional<PlayedOn> playedOn;  // played on from another's moment
  std::string problem;  // the file cannot be read as a recording
};
Summary Summarize(const std::string& path);
// The summary as one line of JSON, for the page's list: ms, ended, score
// and level (null without a result), day (null but for a day's game), speed
// (the level it began at), cleared, chain, group and swaps (null for a game
// kept without its figures), playedOn ({"from", "pass", "ms"} or null), problem (null when the file reads as a
// recording).
std::string SummaryLine(const Summary& summary);
// One line of the list: when, how long, score, speed, panels cleared,
// longest chain, largest group, swaps a minute (each marked * when bit i of
// `bestOfKind` is set, i in EndFigures' order), the file's name, and what
// else is known: unfinished, the day's game, the best of its day.
std::string Describe(const KeptGame& game, const Summary& summary, bool bestOfDay = false, unsigned bestOfKind = 0);
// The list's lines for these games, each day's best marked.
std::vector<std::string> ListLines(const std::vector<KeptGame>& games);

// Games of one kind compare with each other: the day's games, those begun
// at each speed, and those played on from a replay. "the day's game", "from
// speed 1", "played on".
std::string KindOf(const Summary& game);
// Swaps a minute of its time in play, rounded; 0 for no time.
int SwapsAMinute(int swaps, long long ms);

// One figure at the end of a game, beside the best of the earlier games of
// its kind (`best` empty when there is none).
struct FigureRow {
  std::string label, value, best;
  bool beaten = false;  // higher than every earlier game's
};
// The end of `game`: score, speed level, time, panels cleared, longest
// chain, largest group, swaps a minute, each beside the best of `earlier`
// of the same kind (the figures of those that count them).
std::vector<FigureRow> EndFigures(const Summary& game, const std::vector<Summary>& earlier);

// kururira --replays: the list, or false after a line on stderr.
bool ListKeptGames(FILE* out);
// The newest kept game's path; "" when there is none.
std::string NewestKeptGame();

}  // namespace journal
