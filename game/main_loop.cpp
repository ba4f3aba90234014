// Start-up and the frame loop, one pass per displayed frame.
#include "game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

const char* const kWindowTitle = "クルリラ！";
const char* const kPlayAgainText = "もう一度プレイされますか？";
const char* const kPlayAgainCaption = "確認";

namespace {

// The step timer: a step runs once more than 200 - level ms have passed. The
// clock is read only in frames that run no step, so a step never runs in two
// frames running.
void StepTimer() {
  if (stepClock - stepMark > 200 - speedLevel) {
    stepMark = stepClock;
    ResolveStep();
  } else {
    stepClock = ClockMs();
  }
}

// One pass: false when the loop is to end.
bool RunFrame() {
  if (ProcessMessage() != 0) return false;
  if (ClearDrawScreen() != 0) return false;

  SampleKeys();
  HandleKeys();

  DrawScreen();
  DrawCursor();

  if (gameState == kStateNewGame) {
    NewGame();
    gameState = kStatePlaying;
  } else if (gameState == kStatePlaying) {
    StepTimer();
  }

  RiseTimer();

  ClearInputCharBuf();
  ScreenFlip();

  topOut = IsToppedOut();
  // Backspace wins even over a top-out shown in this very frame.
  if (CheckHitKey(kKeyBackspace) != 0) return false;
  if (topOut == 0) return true;

  if (MessageBoxA(nullptr, kPlayAgainText, kPlayAgainCaption, MB_YESNO | MB_TASKMODAL | MB_SETFOREGROUND) !=
      IDYES)
    return false;
  StopSoundMem(assetTable[kSlotMusic]);
  gameState = kStateNewGame;
  return true;
}

}  // namespace

int WinMain() {
  ChangeWindowMode(1);
  SetMainWindowText(kWindowTitle);
  if (DxLib_Init() == -1) return -1;
  if (SetDrawScreen(-2) != 0) {
    DxLib_End();
    return -1;
  }
  SetGraphMode(720, 640, 16, 60);
  SetMouseDispFlag(1);

  riseMark = ClockMs();
  stepMark = stepClock = ClockMs();

  while (RunFrame()) {
  }

  DxLib_End();
  return 0;
}
