// The clock on the real platform (clock.cpp).
#include "game/game.h"
#include "platform/journal/random.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_events.h"
#include "sdl_fixture.h"

namespace {

using Clock = sdltest::Platform;

TEST_F(Clock, ClockIsWallTimeInMilliseconds) {
  const long long start = ClockMs();
  SDL_Delay(120);
  const long long elapsed = ClockMs() - start;
  EXPECT_GE(elapsed, 120);
  EXPECT_LT(elapsed, 2000);
}

// The live draws are the one generator's, whatever the C library's rand.
TEST_F(Clock, DrawsAreTheGeneratorsForTheSeed) {
  journal::Random expected;
  expected.Seed(1767225600u);
  SeedRandom(1767225600u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomInt(), expected.Draw()) << "draw " << i;
}

}  // namespace
