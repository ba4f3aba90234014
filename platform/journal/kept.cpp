// The kept games: every game the player plays is recorded into a folder of
// theirs, the newest kept, so that a good game played without --record is
// not lost.
#include "kept.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "check.h"
#include "day.h"
#include "journal.h"
#include "platform/os/os.h"
#include "platform/program.h"

namespace journal {
namespace {

constexpr char kSuffix[] = ".replay";
constexpr size_t kStampLength = 19;  // "2027-01-02_23-27-49"

// "YYYY-MM-DD_HH-MM-SS": every character a digit but the separators.
bool IsStamp(const std::string& text) {
  static const char kShape[] = "dddd-dd-dd_dd-dd-dd";
  if (text.size() != kStampLength) return false;
  for (size_t i = 0; i < kStampLength; ++i)
    if (kShape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != kShape[i]) return false;
  return true;
}

}  // namespace

std::string KeptFolder() {
  const std::string data = os::DataHome();
  return data.empty() ? "" : os::JoinPath(os::JoinPath(data, kProgramName), "replays");
}

std::string ResultPath(const std::string& keptPath) {
  const size_t suffix = keptPath.rfind(kSuffix);
  return (suffix == std::string::npos ? keptPath : keptPath.substr(0, suffix)) + kResultSuffix;
}

bool KeepResultLine(const std::string& keptPath, const std::string& line, std::string& why) {
  const std::string path = ResultPath(keptPath);
  std::string temp;
  FILE* file = os::CreateBeside(path, ".", temp, why);
  if (file == nullptr) return false;
  const bool written = std::fputs((line + "\n").c_str(), file) >= 0;
  if (std::fclose(file) != 0 || !written) {
    why = temp + ": cannot write it";
    os::RemoveFile(temp);
    return false;
  }
  if (os::MoveIntoPlace(temp, path, why)) return true;
  os::RemoveFile(temp);
  return false;
}

std::string KeptName(long long startSeconds, int attempt) {
  const std::time_t at = static_cast<std::time_t>(startSeconds);
  const std::tm* local = std::localtime(&at);
  char stamp[32] = "1970-01-01_00-00-00";
  if (local != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", local);
  return std::string(stamp) + (attempt > 1 ? "-" + std::to_string(attempt) : "") + kSuffix;
}

bool IsKeptName(const std::string& name) {
  if (name.size() < kStampLength || !IsStamp(name.substr(0, kStampLength))) return false;
  size_t at = kStampLength;
  if (at < name.size() && name[at] == '-') {  // a second game in the same second
    const size_t digits = name.find_first_not_of("0123456789", at + 1);
    if (digits == at + 1 || digits == std::string::npos) return false;
    at = digits;
  }
  if (name.compare(at, std::string::npos, kSuffix) == 0) return true;
  // A game that did not end (a crash, a full disk) left its working file.
  return name.compare(at, sizeof kSuffix - 1, kSuffix) == 0 &&
         name.compare(at + sizeof kSuffix - 1, sizeof kUnfinishedMark - 1, kUnfinishedMark) == 0;
}

std::string FreeKeptName(const std::string& folder, long long startSeconds, int* chosen) {
  std::vector<std::string> names;
  std::string why;
  if (!os::ListFolder(folder, names, why)) return "";
  for (int attempt = 1; attempt <= 99; ++attempt) {
    const std::string name = KeptName(startSeconds, attempt);
    const bool taken = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return n == name || n.compare(0, name.size() + sizeof kUnfinishedMark - 1, name + kUnfinishedMark) == 0;
    });
    if (taken) continue;
    if (chosen != nullptr) *chosen = attempt;
    return name;
  }
  return "";
}

std::vector<KeptGame> KeptGames(const std::string& folder, std::string& why, int* links) {
  std::vector<std::string> names;
  std::vector<KeptGame> games;
  if (links != nullptr) *links = 0;
  if (!os::ListFolder(folder, names, why)) return games;
  // A day's margin: names are in local time, which a trip or a summer moves.
  const std::string tomorrow = KeptName(static_cast<long long>(std::time(nullptr)) + 24 * 3600, 1);
  for (const std::string& name : names) {
    if (!IsKeptName(name)) continue;
    const std::string path = os::JoinPath(folder, name);
    os::FileStamp stamp;
    bool link = false;
    if (!os::EntryStamp(path, stamp, link)) {  // a link, a folder of that name, or gone meanwhile
      if (link && links != nullptr) ++*links;
      continue;
    }
    games.push_back({name, path, stamp.size, name.compare(0, kStampLength, tomorrow, 0, kStampLength) > 0});
  }
  // The names begin with the time the game started: their order is the
  // games', but for those a wrong clock dated ahead, which would otherwise
  // stay the newest for ever.
  // (The second game of a second, "-2", comes after the first, which has no
  // number: by the characters alone '-' would come before '.'.)
  const auto attempt = [](const std::string& name) {
    return name.size() > kStampLength && name[kStampLength] == '-' ? std::atoi(name.c_str() + kStampLength + 1) : 1;
  };
  std::sort(games.begin(), games.end(), [&](const KeptGame& a, const KeptGame& b) {
    if (a.future != b.future) return a.future;
    const int stamp = a.name.compare(0, kStampLength, b.name, 0, kStampLength);
    if (stamp != 0) return stamp < 0;
    const int na = attempt(a.name), nb = attempt(b.name);
    return na != nb ? na < nb : a.name < b.name;
  });
  return games;
}

int Rotate(const std::string& folder, const std::string& keep, int maxGames, long long maxBytes) {
  // By name: the path may have been joined with either separator.
  const std::string keepName = keep.substr(keep.find_last_of("/\\") + 1);
  std::string why;
  const std::vector<KeptGame> games = KeptGames(folder, why);
  int kept = 0, removed = 0;
  long long bytes = 0;
  for (auto g = games.rbegin(); g != games.rend(); ++g) {
    const bool fits = kept < maxGames && g->bytes <= maxBytes - bytes;
    if (fits || g->name == keepName || os::HeldOpen(g->path)) {
      ++kept;
      bytes += g->bytes;
      continue;
    }
    os::RemoveFile(g->path);
    os::RemoveFile(ResultPath(g->path));
    ++removed;
  }
  return removed;
}

Summary Summarize(const std::string& path) {
  Summary s;
  Reader reader;
  std::string error;
  if (!reader.Open(path, error)) {
    s.problem = error;
    return s;
  }
  Frame f;
  bool seeded = false;
  while (reader.Next(f, error)) {
    ++s.frames;
    if (!seeded && !f.seeds.empty()) {
      seeded = true;
      s.day = DayOfSeed(f.seeds.front());
    }
  }
  // A recording that says which game it holds is taken at its word (a
  // seed that deals another day's is --check's to find).
  if (reader.Format() >= kFirstGameLineFormat) s.day = reader.Game().day;
  s.speed = reader.Game().speed;
  s.playedOn = reader.Game().playedOn;
  s.problem = error;
  s.ms = reader.PlayedMs();
  // Format 1 had no end line: such a file is whole unless it is a working one.
  s.ended = reader.EndMarked() || (reader.Format() < 2 && !IsWorkingFile(path));
  s.result = reader.GameResult();
  return s;
}

std::string SummaryLine(const Summary& s) {
  const std::optional<GameFigures> f = s.result ? s.result->figures : std::nullopt;
  const auto figure = [&](const char* name, int GameFigures::*member) {
    return std::string(", \"") + name + "\": " + (f ? std::to_string((*f).*member) : "null");
  };
  const std::string figures = figure("cleared", &GameFigures::cleared) + figure("chain", &GameFigures::longestChain) +
                              figure("group", &GameFigures::largestGroup) + figure("swaps", &GameFigures::swaps);
  return "{\"ms\": " + std::to_string(s.ms) + ", \"ended\": " + (s.ended ? "true" : "false") +
         ", \"score\": " + (s.result ? std::to_string(s.result->score) : "null") +
         ", \"level\": " + (s.result ? std::to_string(s.result->speedLevel) : "null") +
         ", \"day\": " + (s.day ? JsonString(*s.day) : "null") + ", \"speed\": " + std::to_string(s.speed) +
         figures + ", \"playedOn\": " +
         (s.playedOn ? "{\"from\": " + JsonString(s.playedOn->from) + ", \"pass\": " + std::to_string(s.playedOn->pass) +
                           ", \"ms\": " + std::to_string(s.playedOn->ms) + "}"
                     : std::string("null")) +
         ", \"problem\": " + (s.problem.empty() ? "null" : JsonString(s.problem)) + "}";
}

std::string KindOf(const Summary& game) {
  if (game.playedOn) return "played on";
  return game.day ? "the day's game" : "from speed " + std::to_string(game.speed);
}

int SwapsAMinute(int swaps, long long ms) {
  return ms <= 0 ? 0 : static_cast<int>((static_cast<long long>(swaps) * 60000 + ms / 2) / ms);
}

namespace {

std::string Length(long long ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", ms / 60000, ms / 1000 % 60);
  return text;
}

// A game's figures in the end's order, as numbers to compare.
std::vector<long long> Measures(const Summary& s) {
  const Result& r = *s.result;
  const GameFigures f = r.figures.value_or(GameFigures{});
  return {r.score, r.speedLevel, s.ms, f.cleared, f.longestChain, f.largestGroup, SwapsAMinute(f.swaps, s.ms)};
}

}  // namespace

std::vector<FigureRow> EndFigures(const Summary& game, const std::vector<Summary>& earlier) {
  static const char* const kLabels[] = {"SCORE", "SPEED", "TIME", "PANELS CLEARED", "LONGEST CHAIN", "LARGEST GROUP",
                                        "SWAPS A MINUTE"};
  constexpr size_t kTime = 2;
  std::vector<FigureRow> rows;
  if (!game.result) return rows;
  const std::vector<long long> mine = Measures(game);
  std::vector<std::optional<long long>> best(mine.size());
  for (const Summary& e : earlier) {
    if (!e.problem.empty() || !e.result || KindOf(e) != KindOf(game)) continue;
    const std::vector<long long> theirs = Measures(e);
    // A game kept before the figures has its score, speed and time.
    for (size_t i = 0; i < theirs.size(); ++i)
      if (i <= kTime || e.result->figures) best[i] = std::max(best[i].value_or(theirs[i]), theirs[i]);
  }
  for (size_t i = 0; i < mine.size(); ++i) {
    const auto shown = [&](long long v) { return i == kTime ? Length(v) : std::to_string(v); };
    rows.push_back({kLabels[i], shown(mine[i]), best[i] ? shown(*best[i]) : "", best[i] && mine[i] > *best[i]});
  }
  return rows;
}

std::string Describe(const KeptGame& game, const Summary& s, bool bestOfDay, unsigned bestOfKind) {
  // 2027-01-02 23:27:49, from the name's stamp.
  std::string when = game.name.substr(0, kStampLength);
  when[10] = ' ';
  when[13] = when[16] = ':';
  // Score, speed and the figures (EndFigures' order, time aside), each
  // marked when the best of its kind.
  std::string figures;
  const bool known = s.result && s.result->figures;
  const std::vector<long long> m = s.result ? Measures(s) : std::vector<long long>{};
  for (const auto& [index, width] : {std::pair<size_t, int>{0, 8}, {1, 6}, {3, 7}, {4, 6}, {5, 6}, {6, 6}}) {
    std::string v = !s.result || (index > 1 && !known) ? "-" : std::to_string(m[index]);
    if ((bestOfKind >> index & 1) != 0) v += "*";
    char cell[32];
    std::snprintf(cell, sizeof cell, "%*s", width, v.c_str());
    figures += cell;
  }
  std::string note = !s.problem.empty() ? "  (cannot be read)" : !s.ended ? "  (unfinished)" : "";
  if (s.problem.empty() && s.day) note += "  (the day's game " + *s.day + (bestOfDay ? ", the day's best)" : ")");
  if (s.problem.empty() && s.playedOn)
    note += "  (played on from " + s.playedOn->from + " at " + Length(s.playedOn->ms) + ")";
  else if (s.problem.empty() && s.speed != 1)
    note += "  (from speed " + std::to_string(s.speed) + ")";
  char line[600];
  std::snprintf(line, sizeof line, "%s  %6s%s  %s", when.c_str(), Length(s.ms).c_str(), figures.c_str(),
                Printable(game.name, 64).c_str());
  return line + note;
}

std::vector<std::string> ListLines(const std::vector<KeptGame>& games) {
  std::vector<Summary> summaries;
  std::map<std::string, int> best;  // of each day's games, the best score
  std::map<std::string, std::vector<long long>> bestOfKind;  // each figure's best of the games of a kind
  for (const KeptGame& g : games) {
    summaries.push_back(Summarize(g.path));
    const Summary& s = summaries.back();
    if (s.day && s.result && (!best.count(*s.day) || s.result->score > best[*s.day])) best[*s.day] = s.result->score;
    if (!s.problem.empty() || !s.result) continue;
    const std::vector<long long> m = Measures(s);
    std::vector<long long>& b = bestOfKind.emplace(KindOf(s), std::vector<long long>(m.size(), 0)).first->second;
    for (size_t i = 0; i < m.size(); ++i) b[i] = std::max(b[i], m[i]);
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < games.size(); ++i) {
    const Summary& s = summaries[i];
    unsigned marks = 0;
    if (s.problem.empty() && s.result) {
      const std::vector<long long> m = Measures(s), &b = bestOfKind[KindOf(s)];
      // A figure nobody has yet (0) is nobody's best; the figures only of games that count them.
      for (size_t k = 0; k < m.size(); ++k)
        if (m[k] > 0 && m[k] == b[k] && (k <= 1 || s.result->figures)) marks |= 1u << k;
    }
    lines.push_back(Describe(games[i], s, s.day && s.result && best[*s.day] == s.result->score, marks));
  }
  return lines;
}

namespace {

void SayLinksPassedOver(const std::string& folder, int links) {
  if (links == 0) return;
  std::fprintf(stderr, "%s: %s: %d link%s under a kept game's name passed over (kept games are the folder's own files)\n",
               kProgramName, Printable(folder, 4096).c_str(), links, links == 1 ? "" : "s");
}

}  // namespace

bool ListKeptGames(FILE* out) {
  const std::string folder = KeptFolder();
  std::string why;
  std::string ignored;
  if (folder.empty() || os::KindOf(folder, ignored) == os::PathKind::Missing) {
    std::fprintf(out, "No games kept yet%s%s.\n", folder.empty() ? "" : " in ", Printable(folder, 4096).c_str());
    return true;
  }
  int links = 0;
  const std::vector<KeptGame> games = KeptGames(folder, why, &links);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: cannot list the kept games: %s\n", kProgramName, Printable(why, 4096).c_str());
    return false;
  }
  SayLinksPassedOver(folder, links);
  std::fprintf(out, "Games kept in %s, the newest last:\n", Printable(folder, 4096).c_str());
  std::fprintf(out, "  %-19s  %6s%8s%6s%7s%6s%6s%6s  %s\n", "started", "length", "score", "speed", "panels", "chain",
               "group", "swaps", "file");
  for (const std::string& line : ListLines(games)) std::fprintf(out, "  %s\n", line.c_str());
  if (games.empty()) std::fprintf(out, "  none yet\n");
  else
    std::fprintf(out,
                 "Panels: cleared; chain: the longest; group: the largest; swaps: a minute.\n"
                 "* the best of the games of its kind (the day's, or begun at the same speed).\n"
                 "Play one again with --replay FILE, the newest with --replay alone.\n"
                 "Each figure is as its file says, unchecked; --play-through FILE checks them.\n");
  return true;
}

std::string NewestKeptGame() {
  std::string why;
  const std::string folder = KeptFolder();
  if (folder.empty()) return "";
  int links = 0;
  const std::vector<KeptGame> games = KeptGames(folder, why, &links);
  SayLinksPassedOver(folder, links);
  // An unfinished one (the last game crashed) is the newest too.
  return games.empty() ? "" : games.back().path;
}

}  // namespace journal
