// Setting up a fresh game.
#include "game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "platform/journal/journal.h"
#include "rules/rules.h"

static_assert(journal::kHighestStartSpeed == kMaxSpeedLevel, "a game may be begun at every speed level");

void NewGame() {
  SeedRandom(CalendarSeconds());
  FillBoard();
  assetTable[0] = 0;  // an empty cell draws slot 0, so it must hold no picture
  LoadAssets();
  gameState = kStatePlaying;
  ResetGameValues();
  speedLevel = StartingSpeed();  // 1 but for a game begun faster (--speed)
  ResetFigures();
  // Entries left by a previous game would belong to cells that no longer
  // exist. clearCounter, currentTag and the clocks carry over on purpose.
  ClearQueue();
  PlaySound(assetTable[kSlotMusic], PlayMode::Loop);
}
