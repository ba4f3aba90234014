#include "platform/journal/check.h"

#include <cstdio>

#include "platform/journal/day.h"
#include "platform/journal/journal.h"

namespace journal {

void FairDeal::Seeded(unsigned seed) {
  random_.Seed(seed);
  seeded_ = true;
  seed_ = seed;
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
  if (deal_.FirstSeed()) r.day = DayOfSeed(*deal_.FirstSeed());
  if (r.problem.empty() && stopped) r.problem = "stopped before its end";
  // Not dealt fairly: the recording proves nothing, whatever else held. A
  // draw changed by hand also sends the game elsewhere: the first is told.
  long long problemFrame = 0;
  const bool framed = std::sscanf(r.problem.c_str(), "frame %lld:", &problemFrame) == 1;
  if (!r.fair && refused.empty() && (r.problem.empty() || (framed && deal_.WhyFrame() < problemFrame))) {
    problem_ = deal_.Why();
    r.problem = problem_;
  }
  return r;
}

void Checker::Tell(const Session& session, long long frames, bool stopped, const std::string& refused) {
  std::printf("%s\n", CheckLine(Report(session, frames, stopped, refused)).c_str());
  std::fflush(stdout);
}

namespace {

std::string Quoted(const std::string& text) {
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

}  // namespace

std::string CheckLine(const CheckReport& r) {
  return std::string("{\"followed\": ") + (r.followed ? "true" : "false") + ", \"fair\": " + (r.fair ? "true" : "false") +
         ", \"score\": " + std::to_string(r.score) + ", \"level\": " + std::to_string(r.level) +
         ", \"frames\": " + std::to_string(r.frames) + ", \"kind\": " + (r.day ? "\"day\"" : "\"normal\"") +
         ", \"day\": " + (r.day ? Quoted(*r.day) : "null") +
         ", \"problem\": " + (r.problem.empty() ? "null" : Quoted(r.problem)) + "}";
}

}  // namespace journal
