#include "launch.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/journal/day.h"
#include "platform/journal/kept.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "presentation/presentation.h"

#ifndef KURURIRA_VERSION
#define KURURIRA_VERSION "unknown"
#endif

namespace {

// "" when folder/dat holds the game's data and may be trusted; else why not
// ("missing" when there is none at all).
std::string DataProblem(const std::string& folder) {
  // Another user's dat/ could show their pictures or feed the decoders a
  // hostile file.
  const std::string dat = os::JoinPath(folder, "dat");
  std::string ignored;
  if (os::KindOf(os::JoinPath(dat, "pictures"), ignored) != os::PathKind::Folder) return "missing";
  for (const char* sub : {"", "pictures", "sounds"}) {
    const std::string path = sub[0] == '\0' ? dat : os::JoinPath(dat, sub);
    if (os::KindOf(path, ignored) != os::PathKind::Missing && !os::TrustedFolder(path))
      return path + " belongs to another user or others may write to it";
  }
  return "";
}

// A path the player gave, made absolute: the game changes folder before it
// opens the file.
std::string FromHere(const std::string& path) {
  if (path.empty() || os::IsAbsolutePath(path)) return path;
  const std::string here = os::WorkingFolder();
  return here.empty() ? path : os::JoinPath(here, path);
}

std::string replayPath;  // the replay being shown, for the closing message

// The text as a whole number in [lo, hi] written plainly (no sign, no spaces,
// no leading zero); -1 otherwise.
int WholeNumber(const std::string& text, int lo, int hi) {
  if (text.empty() || text.size() > 9 || text[0] == '0') return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  const int value = std::stoi(text);
  return value >= lo && value <= hi ? value : -1;
}

// The keys, as the help lists them: a key or keys, what they do (from
// packaging/keys.txt, the one list).
const char* const kKeys[][2] = {
#include "keys.inc"
};
const char* const kViewerKeys[][2] = {
#include "viewer_keys.inc"
};

// One item of the help. Columns where the reader's font keeps them (a line
// break in `text` continues the column); a proportional one (a Windows
// message box) gets the item on one line, saying what it is.
// A name too long for its column stands on a line of its own.
void Item(FILE* out, const char* name, const std::string& text) {
  const bool columns = os::MessagesInFixedWidth();
  const std::string indent(18, ' ');
  std::string body;
  for (char c : text) body += c != '\n' ? std::string(1, c) : columns ? "\n" + indent : " ";
  if (!columns) std::fprintf(out, "%s:  %s\n", name, body.c_str());
  else if (std::strlen(name) < 16) std::fprintf(out, "  %-16s%s\n", name, body.c_str());
  else std::fprintf(out, "  %s\n%s%s\n", name, indent.c_str(), body.c_str());
}

void Usage(FILE* out) {
  std::fprintf(out,
               "Usage: %s [--scale N|auto] [--speed N | --daily [DAY]] [--record FILE]\n"
               "Or:    %s [--scale N|auto] --replay [FILE] | --play-through FILE | --check FILE\n"
               "Or:    %s --replays | --submit FILE | --help | --version\n"
               "A panel puzzle game: line up three or more equal panels before the stack reaches the top.\n"
               "\n",
               kProgramName, kProgramName, kProgramName);
  Item(out, "--scale N",
       "show the picture N times its size (1 to " + std::to_string(kMaxWindowScale) +
           "); auto fits it\nto the screen (the default). Kept for later runs");
  Item(out, "--speed N", "begin each game at speed level N (1 to " + std::to_string(journal::kHighestStartSpeed) +
                             "), its timers\nthat level's from the first frame (never on the day's table)");
  Item(out, "--daily [DAY]", "play the day's game first: the same board for everyone that day\n"
                             "(UTC); DAY (YYYY-MM-DD) plays a past day's again");
  Item(out, "--record FILE", "record the game into FILE, to be shown again with --replay;\nan existing FILE is "
                             "replaced when the game ends");
  Item(out, "--replay FILE", "watch a recorded game again (without FILE, the newest kept game),\n"
                             "by the keys below; a click on the bar seeks");
  Item(out, "--play-through FILE", "play a recorded game to its end and exit: 0 when the game followed\n"
                                   "it, 1 where it stopped doing so (for scripts)");
  Item(out, "--check FILE", "play a recorded game through unseen and print one line of JSON:\n"
                            "followed, fairly dealt, score, level, frames, kind, day, problem;\n"
                            "0 only when the game followed it and was dealt fairly");
  Item(out, "--submit FILE", "send a day's game to the day's table set in the settings\n"
                            "(table_server, table_name) and say its rank there");
  Item(out, "--replays", "list the kept games: each game played without --record is kept\nin " +
                             journal::KeptFolder() + ",\nthe newest " + std::to_string(journal::kKeptGamesMax) +
                             " (keep_replays=0 in the settings turns it off)");
  std::fprintf(out, "\nKeys:\n");
  for (const auto& k : kKeys) Item(out, k[0], k[1]);
  std::fprintf(out, "\nKeys while a replay plays:\n");
  for (const auto& k : kViewerKeys) Item(out, k[0], k[1]);
  const std::string dat = os::JoinPath("dat", "");
  const std::string shared = os::SharedDataHome(os::JoinPath("<prefix>", "games"));
  std::fprintf(out, "\nData: the pictures and sounds are read from %s in the working folder; when\n"
               "there is none, from %s beside the program", dat.c_str(), dat.c_str());
  if (shared.empty())
    std::fprintf(out, ".\n");
  else
    std::fprintf(out, ", then from the installed data\nfolder (%s for a program in <prefix>/games).\n",
                 os::JoinPath(os::JoinPath(shared, kProgramName), "dat").c_str());
}

// A bad command line: one line, and where to read more.
int BadUsage(const std::string& why) {
  std::fprintf(stderr, "%s: %s; see %s --help\n", kProgramName, why.c_str(), kProgramName);
  return 2;
}

}  // namespace

std::string FindDataFolder(const std::string& exe, std::vector<std::string>& looked) {
  std::vector<std::string> folders{"."};
  if (os::IsAbsolutePath(exe)) {
    const std::string own = os::ParentFolder(exe);
    const std::string shared = os::SharedDataHome(own);
    folders.push_back(own);
    if (!shared.empty()) folders.push_back(os::JoinPath(shared, kProgramName));
  }
  for (const std::string& folder : folders) {
    looked.push_back(os::JoinPath(folder, "dat"));
    const std::string problem = DataProblem(folder);
    if (problem.empty()) return folder;
    if (problem != "missing") std::fprintf(stderr, "%s: not using %s: %s\n", kProgramName, looked.back().c_str(), problem.c_str());
  }
  return "";
}

int PrepareLaunch(int argc, char** argv) {
  std::string record, replay, day;
  bool newest = false, through = false, check = false;
  long long midnight = -1;
  int speed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s %s\n", kProgramName, KURURIRA_VERSION);
      return 0;
    }
    if (arg == "--scale") {
      const std::string value = i + 1 < argc ? argv[++i] : "";
      const int scale = value == "auto" ? 0 : WholeNumber(value, 1, kMaxWindowScale);
      if (scale >= 0) {
        SetWindowScale(scale);
        continue;
      }
      return BadUsage("--scale takes a whole number from 1 to " + std::to_string(kMaxWindowScale) + ", or auto");
    }
    if (arg == "--speed") {
      speed = WholeNumber(i + 1 < argc ? argv[++i] : "", 1, journal::kHighestStartSpeed);
      if (speed > 0) continue;
      return BadUsage("--speed takes a whole number from 1 to " + std::to_string(journal::kHighestStartSpeed));
    }
    if (arg == "--replays") return journal::ListKeptGames(stdout) ? 0 : 1;
    if (arg == "--submit") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return BadUsage("--submit needs a file");
      return SubmitRecording(argv[i + 1]) ? 0 : 1;
    }
    if (arg == "--daily") {
      // Today's (UTC) unless a day follows.
      const long long now = static_cast<long long>(std::time(nullptr));
      day = i + 1 < argc && argv[i + 1][0] != '-' ? argv[++i] : journal::DayOf(now);
      std::string why;
      if (!journal::DayMidnight(day, now, midnight, why)) return BadUsage("--daily: " + why);
      continue;
    }
    // --replay alone (or before another option): the newest kept game.
    if (arg == "--replay" && (i + 1 == argc || std::string(argv[i + 1]).rfind("--", 0) == 0)) {
      newest = true;
      continue;
    }
    const bool takesFile = arg == "--record" || arg == "--replay" || arg == "--play-through" || arg == "--check";
    if (takesFile && i + 1 < argc && argv[i + 1][0] != '\0') {
      (arg == "--record" ? record : replay) = FromHere(argv[++i]);
      through = through || arg == "--play-through" || arg == "--check";
      check = check || arg == "--check";
      continue;
    }
    if (takesFile) return BadUsage(arg + " needs a file");
    return BadUsage("unknown option '" + arg + "'");
  }
  if (newest && replay.empty()) {
    replay = journal::NewestKeptGame();
    if (replay.empty()) {
      std::fprintf(stderr, "%s: no kept game to replay; see %s --replays\n", kProgramName, kProgramName);
      return 1;
    }
  }
  if (!record.empty() && !replay.empty()) {
    return BadUsage("--record and --replay do not go together");
  }
  if (midnight >= 0 && !replay.empty()) return BadUsage("--daily plays a new game, not a replay");
  if (speed > 1 && (!replay.empty() || newest)) return BadUsage("--speed plays a new game, not a replay");
  if (speed > 1 && midnight >= 0) return BadUsage("the day's game begins at speed 1, as everyone's does");
  std::vector<std::string> looked;
  const std::string folder = FindDataFolder(os::ProgramPath(), looked);
  if (folder.empty()) {
    std::string list;
    for (const std::string& f : looked) list += (list.empty() ? "" : ", ") + f;
    std::fprintf(stderr, "%s: cannot find the game's data; looked in %s\n", kProgramName, list.c_str());
    return 1;
  }
  // The game opens its files by paths relative to this folder.
  std::string why;
  if (folder != "." && !os::EnterFolder(folder, why)) {
    std::fprintf(stderr, "%s: cannot enter %s: %s\n", kProgramName, folder.c_str(), why.c_str());
    return 1;
  }
  if (speed > 1) StartAtSpeed(speed);
  if (!record.empty() && !RecordTo(record.c_str(), KURURIRA_VERSION)) return 1;
  if (check && !CheckReplay()) return 2;
  if (!replay.empty() && !ReplayFrom(replay.c_str())) return 1;
  if (through) PlayReplayThrough();
  if (midnight >= 0) PlayTheDay(static_cast<unsigned>(midnight), day.c_str());
  // A replay keeps the game played on from it, if the player takes over.
  if (record.empty() && !check && !through) KeepGames(KURURIRA_VERSION);
  OfferHowToPlay();
  BindActionButtons();
  replayPath = replay;
  return -1;
}

int FinishLaunch(int status) {
  // Said on stderr when it happened; the game played on.
  if (RecordingProblem()[0] != '\0' && status == 0) status = 1;
  const std::string problem = ReplayProblem();
  if (problem.empty() && status == 0 && GameToWatch()[0] != '\0') {
    std::string why;
    os::WatchAtOnce(GameToWatch(), why);
    if (!why.empty()) std::fprintf(stderr, "%s: cannot watch the game at once: %s\n", kProgramName, why.c_str());
  }
  if (problem.empty()) return status;
  std::fprintf(stderr, "%s: replay %s: %s\n", kProgramName, replayPath.c_str(), problem.c_str());
  return 1;
}
