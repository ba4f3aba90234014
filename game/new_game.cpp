// Setting up a fresh game.
#include "game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

void NewGame() {
  SeedRandom(CalendarSeconds());
  FillBoard();
  assetTable[0] = 0;
  LoadAssets();
  gameState = kStatePlaying;
  cursorColumn = 2;
  cursorRow = 5;
  panelSize = 40;
  riseOffset = 0;
  topOut = 0;
  speedLevel = 1;
  score = 0;
  // Entries left by a previous game would belong to cells that no longer
  // exist. clearCounter, currentTag and the clocks carry over on purpose.
  ClearQueue();
  PlaySoundMem(assetTable[kSlotMusic], kPlayLoop, 1);
}
