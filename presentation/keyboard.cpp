// The keyboard: arrows as key states sampled per frame, actions as typed
// characters.
#include "action_keys.h"
#include "platform/platform.h"
#include "presentation.h"
#include "rules/rules.h"

int keyHold[kKeyCodes];

void ResetKeys() {
  for (int& hold : keyHold) hold = 0;
}

void SampleKeys() {
  char state[kKeyCodes];
  ReadKeyboard(state);
  for (int code = 0; code < kKeyCodes; ++code) keyHold[code] = state[code] == 1 ? keyHold[code] + 1 : 0;
}

void BindActionButtons() {
  BindButton(PlayButton::PadSouth, kSwapKey);
  for (PlayButton raise : {PlayButton::PadWest, PlayButton::PadLeftShoulder, PlayButton::PadRightShoulder,
                           PlayButton::MouseRight})
    BindButton(raise, kRaiseKey);
}

void HandleKeys() {
  // Only the first frame of a press moves; holding does not repeat.
  if (keyHold[kKeyLeft] == 1) MoveCursorLeft();
  if (keyHold[kKeyRight] == 1) MoveCursorRight();
  if (keyHold[kKeyDown] == 1) MoveCursorDown();
  if (keyHold[kKeyUp] == 1) MoveCursorUp();
  // Peeked, not taken: the frame loop drops the rest of the buffer later, so
  // only the oldest character of a frame counts (lower case only).
  if (PeekTypedChar() == kSwapKey) SwapCounted();
  if (PeekTypedChar() == kRaiseKey) RaiseNow();
}
