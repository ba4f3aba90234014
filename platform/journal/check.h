// A recording checked (--check): what the game did with it, told as one line
// of JSON that scripts and the score service read. Used by every platform
// that checks; the values come from the game's own run, never from the file.
#pragma once

#include <optional>
#include <string>

#include "platform/journal/random.h"
#include "platform/platform.h"

namespace journal {

class Session;

// Whether a game's draws are the generator's for the seeds it was dealt
// from: told each seed and each draw (what the game got, in which frame).
class FairDeal {
 public:
  void Seeded(unsigned seed);
  // The draw the generator gives next, to compare with what the game got.
  int Next() { return random_.Draw(); }
  void Drew(int got, int expected, long long frame);
  bool Fair() const { return seeded_ && why_.empty(); }
  // "" while fair; else the first reason, with its frame.
  std::string Why() const;
  // The frame of that reason (0 before any frame).
  long long WhyFrame() const { return whyFrame_; }
  // The first seed (the first game's), once one came, and how many came.
  std::optional<unsigned> FirstSeed() const { return first_; }
  int Seeds() const { return seeds_; }

 private:
  Random random_;
  bool seeded_ = false;
  std::optional<unsigned> first_, seed_;
  int seeds_ = 0;
  std::string why_;
  long long whyFrame_ = 0;
};

struct CheckReport {
  bool followed = false;  // the game followed the recording to its end
  bool fair = false;      // every draw was the generator's for its seed
  int score = 0, level = 0;
  long long frames = 0;
  long long ms = 0;        // its time in play (PlayTime)
  GameFigures figures;     // as the game counted them

  std::optional<std::string> day;  // the day's game: its day (YYYY-MM-DD)
  std::string problem;             // "" when none: the first thing wrong
};

// A check as a platform runs it: the platform's SeedRandom, RandomInt and
// KeepResult go through it (it deals the live draws too), and at the end it
// tells the report.
class Checker {
 public:
  void Seeded(unsigned seed) { deal_.Seeded(seed); }
  // A draw through the session: the generator's, or the recorded one.
  int Draw(Session& session);
  void Result(int score, int speedLevel) {
    score_ = score;
    level_ = speedLevel;
  }
  // The report once the game has ended (`refused`: why the file was not
  // played at all); after it, Problem() says why a followed recording still
  // fails (it was not dealt fairly).
  CheckReport Report(const Session& session, long long frames, bool stopped, const std::string& refused = "");
  // The report's line on stdout (CheckLine).
  void Tell(const Session& session, long long frames, bool stopped, const std::string& refused = "");
  const std::string& Problem() const { return problem_; }

 private:
  FairDeal deal_;
  int score_ = 0, level_ = 0;
  std::string problem_;
};

// {"followed": ..., "fair": ..., "score": ..., "level": ..., "frames": ...,
// "ms": ..., "cleared": ..., "chain": ..., "group": ..., "swaps": ...,
// "kind": "day" or "normal", "day": "YYYY-MM-DD" or null, "problem": "..."
// or null}, no newline.
std::string CheckLine(const CheckReport& report);
// A JSON string of the text, quoted, its controls escaped.
std::string JsonString(const std::string& text);

}  // namespace journal
