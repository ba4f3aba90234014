#include "platform/journal/check.h"

#include <cstdio>

#include "platform/journal/day.h"
#include "platform/journal/journal.h"

namespace journal {

void FairDeal::Seeded(unsigned seed) {
  random_.Seed(seed);
  seeded_ = true;
  seed_ = seed;
  ++seeds_;
  if (!first_) first_ = seed;
}

void FairDeal::Drew(int got, int expected, long long frame) {
  if (!why_.empty()) return;
  whyFrame_ = frame;
  if (!seeded_)
    why_ = "frame " + std::to_string(frame) + ": a draw before the game was dealt from a seed";
  else if (got != expected)
    why_ = "frame " + std::to_string(frame) + ": the draw " + std::to_string(got) + " is not the generator's (" +
           std::to_string(expected) + ") for the seed " + std::to_string(*seed_);
}

std::string FairDeal::Why() const {
  if (!seeded_ && why_.empty()) return "the game was never dealt from a seed";
  return why_;
}

int Checker::Draw(Session& session) {
  const int expected = deal_.Next();
  const int got = session.Draw(expected);
  deal_.Drew(got, expected, session.ReplayFrame());
  return got;
}

CheckReport Checker::Report(const Session& session, long long frames, bool stopped, const std::string& refused) {
  CheckReport r;
  r.problem = !refused.empty() ? refused : session.ReplayProblem();
  r.followed = r.problem.empty() && !stopped;
  r.fair = refused.empty() && deal_.Fair();
  r.score = score_;
  r.level = level_;
  r.frames = frames;
  const Session::GameEnd ended = session.Ending();
  r.ms = ended.ms;
  r.figures = ended.result.figures.value_or(GameFigures{});
  const std::optional<std::string> dealt = deal_.FirstSeed() ? DayOfSeed(*deal_.FirstSeed()) : std::nullopt;
  // A recording that says which game it holds is taken at its word, and
  // held to it: a day's game is dealt from that day's midnight, and is all
  // the file holds. Before that, a day's midnight tells the day's game.
  r.day = session.ReplaySaysItsGame() ? session.ReplayGame().day : dealt;
  std::string notTheDay;
  if (session.ReplaySaysItsGame() && r.day && deal_.FirstSeed()) {
    if (dealt != r.day)
      notTheDay = "frame 1: the day's game of " + *r.day + " is dealt from the seed " +
                  std::to_string(*deal_.FirstSeed()) + (dealt ? ", that of " + *dealt : ", no day's midnight");
    else if (deal_.Seeds() > 1)
      notTheDay = "the day's game of " + *r.day + " goes on into another game (a run recorded whole)";
  }
  if (r.problem.empty() && stopped) r.problem = "stopped before its end";
  // Not dealt fairly: the recording proves nothing, whatever else held. A
  // draw changed by hand also sends the game elsewhere: the first is told
  // (the draw, when both are of one frame: it sent the game there).
  long long problemFrame = 0;
  const bool framed = std::sscanf(r.problem.c_str(), "frame %lld:", &problemFrame) == 1;
  if (!r.fair && refused.empty() && (r.problem.empty() || (framed && deal_.WhyFrame() <= problemFrame))) {
    problem_ = deal_.Why();
    r.problem = problem_;
  }
  // A game played on from another's moment was dealt there, not here: it
  // may follow its recording, and proves nothing of a deal.
  if (refused.empty() && session.ReplayGame().playedOn && (r.problem.empty() || r.problem == problem_)) {
    const PlayedOn& on = *session.ReplayGame().playedOn;
    problem_ = r.problem = "a game played on from " + on.from + " at pass " + std::to_string(on.pass) + ", not dealt in it";
    r.fair = false;
  }
  if (!notTheDay.empty() && refused.empty()) {
    if (r.fair || r.problem.empty()) problem_ = r.problem = notTheDay;
    r.fair = false;
  }
  return r;
}

void Checker::Tell(const Session& session, long long frames, bool stopped, const std::string& refused) {
  std::printf("%s\n", CheckLine(Report(session, frames, stopped, refused)).c_str());
  std::fflush(stdout);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string CheckLine(const CheckReport& r) {
  return std::string("{\"followed\": ") + (r.followed ? "true" : "false") + ", \"fair\": " + (r.fair ? "true" : "false") +
         ", \"score\": " + std::to_string(r.score) + ", \"level\": " + std::to_string(r.level) +
         ", \"frames\": " + std::to_string(r.frames) + ", \"ms\": " + std::to_string(r.ms) +
         ", \"cleared\": " + std::to_string(r.figures.cleared) + ", \"chain\": " +
         std::to_string(r.figures.longestChain) + ", \"group\": " + std::to_string(r.figures.largestGroup) +
         ", \"swaps\": " + std::to_string(r.figures.swaps) + ", \"kind\": " + (r.day ? "\"day\"" : "\"normal\"") +
         ", \"day\": " + (r.day ? JsonString(*r.day) : "null") +
         ", \"problem\": " + (r.problem.empty() ? "null" : JsonString(r.problem)) + "}";
}

}  // namespace journal
