// The game's files loaded through the real platform, and memory flat over a
// thousand new games.
#include <fstream>
#include <string>

#include "game/game.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_events.h"
#include "sdl_fixture.h"

namespace {

using sdltest::ResidentKiB;

using Assets = sdltest::Platform;

TEST_F(Assets, EveryFileLoadsAndAThousandNewGamesDoNotGrowMemory) {
  sdl::SettleAudio(true);
  NewGame();
  for (int slot : {
#define KURURIRA_ASSET(name, slot, file, sound) int{slot},
#include "assets.inc"
#undef KURURIRA_ASSET
       })
    EXPECT_GT(assetTable[slot], 0) << "slot " << slot;
  for (int i = 0; i < 50; ++i) NewGame();
  const long before = ResidentKiB();
  for (int i = 0; i < 950; ++i) NewGame();
  const long after = ResidentKiB();
  ResetPlayfield();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed memory in quarantine; its leak check covers
  // this build instead.
  (void)before;
  (void)after;
#else
  EXPECT_LT(after - before, 1024) << before << " KiB then " << after << " KiB";
#endif
}

}  // namespace
