// The game's clock, as the platform hands it out.
#pragma once

namespace sdl {

// From now on the clock reads on from `at` ms, as if the program had started
// that long ago: the day's game begun later begins as the program does.
void ReadClockOnFrom(long long at);

}  // namespace sdl
