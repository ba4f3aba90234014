// The day's game: one board a day for everyone, dealt from the calendar
// second of the day's midnight (UTC), as the rules deal any game from a
// calendar second.
#pragma once

#include <optional>
#include <string>

namespace journal {

constexpr long long kSecondsPerDay = 86400;

// The day of a time, "YYYY-MM-DD" (UTC); `seconds` from 1970 on.
std::string DayOf(long long seconds);

// The midnight, in seconds, of `day` ("YYYY-MM-DD", UTC), a day from
// 1970-01-01 up to the one `now` falls in; false, with why, for anything
// else (a malformed date, a day that does not exist, one still to come).
bool DayMidnight(const std::string& day, long long now, long long& midnight, std::string& why);

// The day a game's seed deals: a day's midnight (UTC) is that day's game;
// none for any other second.
std::optional<std::string> DayOfSeed(unsigned seed);

}  // namespace journal
