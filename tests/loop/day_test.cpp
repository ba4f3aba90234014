// The day's game: which days may be asked, and the seed its first game is
// dealt from; the games after it are dealt as any.
#include <gtest/gtest.h>

#include <string>

#include "platform/journal/day.h"
#include "game/game.h"
#include "loop_fixture.h"
#include "platform/platform.h"

namespace {

TEST(Day, OnlyDaysOfTheCalendarUpToTodayAreAsked) {
  const long long now = 1798761600 + 12 * 3600;  // 2027-01-01 12:00 UTC
  const struct {
    const char* day;
    long long midnight;  // -1: refused
    const char* why;
  } cases[] = {
      {"2026-01-01", 1767225600, ""},
      {"1970-01-01", 0, ""},
      {"2024-02-29", 1709164800, ""},
      {"2027-01-01", 1798761600, ""},  // today
      {"2027-01-02", -1, "still to come"},
      {"2023-02-29", -1, "not a date"},
      {"2026-13-01", -1, "not a date"},
      {"2026-00-10", -1, "not a date"},
      {"1969-12-31", -1, "not a date"},
      {"2026-1-01", -1, "YYYY-MM-DD"},
      {"2026-01-01 ", -1, "YYYY-MM-DD"},
      {"+026-01-01", -1, "YYYY-MM-DD"},
      {"", -1, "YYYY-MM-DD"},
  };
  for (const auto& tc : cases) {
    long long midnight = -1;
    std::string why;
    // DayMidnight's verdict must match the sign of the expected value; 1970-01-01 is accepted with
    // midnight 0, which is why the mark for a refusal is -1 and not 0.
    EXPECT_EQ(journal::DayMidnight(tc.day, now, midnight, why), tc.midnight >= 0) << tc.day << ": " << why;
    if (tc.midnight >= 0) {
      EXPECT_EQ(midnight, tc.midnight) << tc.day;
      // Midnight plus 86399 is 23:59:59, so for 2026-01-01 the second 1767311999 must still map
      // back to the same text.
      EXPECT_EQ(journal::DayOf(midnight + 86399), tc.day) << "the day's last second is of the day";
    } else {
      EXPECT_NE(why.find(tc.why), std::string::npos) << tc.day << ": " << why;
    }
  }
}

TEST(Day, TheFirstGameIsDealtFromTheDaysMidnightAndTheNextAsAny) {
  loop::Reset();
  script::state().calendar = 1798800000;
  PlayTheDay(1767225600, "2026-01-01");
  script::state().answers = {true, false};  // play again once, then No
  // Filling a cell of the top-out row in frame 2 ends the day's game, and the first answer starts
  // another; doing it again in frame 6 brings the No that ends the run before frame 12.
  loop::Run(12, [](int frame) {
    if (frame == 2 || frame == 6) CellAt(3, kTopOutRow).kind = 4;
  });
  const std::vector<unsigned>& seeds = script::state().seeds;
  // An assert rather than an expect, since the two reads below would run past a shorter list.
  ASSERT_GE(seeds.size(), 2u);
  EXPECT_EQ(seeds[0], 1767225600u) << "the day's game";
  EXPECT_EQ(seeds[1], 1798800000u) << "the game played again is dealt from the calendar";
}

}  // namespace
