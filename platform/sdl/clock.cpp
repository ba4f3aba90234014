// The clock, the calendar and the random draws, each passed through the
// journal: a replay hands back the recorded values, a recording keeps them.
#include <chrono>
#include <ctime>

#include "clock.h"
#include "overlays/day.h"
#include "platform/platform.h"
#include "replay.h"

using namespace sdl;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Read when the program is loaded: the clock counts from process start (or
// as if from it again, for the day's game begun later).
SteadyClock::time_point processStart = SteadyClock::now();

long long SinceStart() {
  return static_cast<long long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - processStart).count());
}

}  // namespace

namespace sdl {

void ReadClockOnFrom(long long at) { processStart += std::chrono::milliseconds(SinceStart() - at); }

}  // namespace sdl

long long ClockMs() { return Journal().Clock(SinceStart()); }

unsigned CalendarSeconds() {
  unsigned seconds = DayCalendar(static_cast<unsigned>(std::time(nullptr)));
  return Journal().Seed(seconds);
}

// The live draws are the generator's; a replay hands back the recorded ones,
// and the checker tells whether they were the generator's too.
void SeedRandom(unsigned seed) { Checks().Seeded(seed); }

int RandomInt() { return Checks().Draw(Journal()); }
