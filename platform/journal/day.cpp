/*
 * Turns UTC seconds into a YYYY-MM-DD day and back, and refuses a day that has not come yet.
 * DayMidnight turns the text into a count of days and proves the date real by sending that count
 * back through DayOf. DayOfSeed names a day only for a seed that falls exactly on a midnight.
 * Nothing is kept between calls, so they can come in any order.
 */
#include "platform/journal/day.h"

#include <cstdio>

namespace journal {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (Howard Hinnant's civil-date algorithms).
long long DaysFromCivil(long long y, int m, int d) {
  // The year is taken to begin in March, so a leap day is its last day and shifts no other month.
  y -= m <= 2 ? 1 : 0;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 counts as year 1969: era 4, doy 306 and doe 135080 give 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

}  // namespace

std::string DayOf(long long seconds) {
  long long y = 0;
  int m = 0, d = 0;
  CivilFromDays(seconds / kSecondsPerDay, y, m, d);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", y, m, d);
  return text;
}

bool DayMidnight(const std::string& day, long long now, long long& midnight, std::string& why) {
  const bool shaped = day.size() == 10 && day[4] == '-' && day[7] == '-';
  bool digits = shaped;
  for (size_t i = 0; digits && i < day.size(); ++i) digits = i == 4 || i == 7 || (day[i] >= '0' && day[i] <= '9');
  if (!digits) {
    why = "a day is written YYYY-MM-DD";
    return false;
  }
  const long long y = std::stoll(day.substr(0, 4));
  const int m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
  // Impossible months and days get through the arithmetic: 2027-13-01 gives the days of
  // 2028-01-01.
  const long long days = DaysFromCivil(y, m, d);
  // A date that does not exist (2027-02-30) comes back as another.
  if (y < 1970 || DayOf(days * kSecondsPerDay) != day) {
    why = day + " is not a date (from 1970-01-01 on)";
    return false;
  }
  if (days > now / kSecondsPerDay) {
    why = day + " is still to come (today is " + DayOf(now) + " in UTC)";
    return false;
  }
  midnight = days * kSecondsPerDay;
  return true;
}

std::optional<std::string> DayOfSeed(unsigned seed) {
  if (seed % kSecondsPerDay != 0) return std::nullopt;
  return DayOf(seed);
}

}  // namespace journal
