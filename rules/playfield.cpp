// The game's state records, with their program-start values.
#include <cstring>

#include "rules.h"

Cell board[kColumns][kRows];
int assetTable[kAssetSlots];

int speedLevel = 1;
int cursorColumn = 2;
int cursorRow = 5;
int panelSize = 40;
int currentTag = 0;
int clearCounter = 1;
int stepMark = 0, stepClock = 0;
int riseClock = 0, riseMark = 0;

void ResetPlayfield() {
  std::memset(board, 0, sizeof board);
  std::memset(assetTable, 0, sizeof assetTable);
  ClearQueue();
  speedLevel = 1;
  cursorColumn = 2;
  cursorRow = 5;
  panelSize = 40;
  currentTag = 0;
  clearCounter = 1;
  stepMark = stepClock = 0;
  riseClock = riseMark = 0;
}
