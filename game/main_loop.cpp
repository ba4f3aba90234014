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
  if (!PumpEvents()) return false;
  if (!BeginFrame()) return false;

  SampleKeys();
  HandleKeys();
  HandlePointer();

  DrawScreen();
  DrawCursor();

  if (gameState == kStateNewGame) {
    NewGame();
    gameState = kStatePlaying;
  } else if (gameState == kStatePlaying) {
    StepTimer();
  }

  RiseTimer();

  ClearTypedChars();
  PresentFrame();

  topOut = IsToppedOut();
  // Backspace wins even over a top-out shown in this very frame.
  if (IsKeyDown(kKeyBackspace)) return false;
  if (topOut == 0) return true;

  if (!AskYesNo(kPlayAgainText, kPlayAgainCaption)) return false;
  StopSound(assetTable[kSlotMusic]);
  gameState = kStateNewGame;
  return true;
}

}  // namespace

void ResetProgram() {
  ResetPlayfield();
  ResetKeys();
  ResetPointer();
  ResetFigures();
}

int RunGame() {
  ResetProgram();
  SetWindowTitle(kWindowTitle);
  OfferGameState(GameState());
  if (!OpenPlatform()) return -1;
  SetWindowSize(kScreenWidth, kScreenHeight);
  SetFocusArea(kWellLeft, 0, kWellWidth, kScreenHeight);
  ShowMousePointer(true);

  riseMark = ClockMs();
  stepMark = stepClock = ClockMs();

  // A replay checks after every pass that the game still follows it, and
  // that the game ended as recorded.
  while (RunFrame()) CheckpointFrame(StateDigest());
  CheckpointFrame(StateDigest());
  KeepResult(score, speedLevel);

  ClosePlatform();
  return 0;
}
