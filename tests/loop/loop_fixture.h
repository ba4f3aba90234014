// Runs the real frame loop on the scripted platform, frame by frame.
#pragma once

#include <cstring>
#include <functional>

#include "game/game.h"
#include "platform/platform.h"
#include "presentation/presentation.h"
#include "rules/rules.h"
#include "tests/fixtures/board_fixture.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace loop {

inline void Reset() { fixture::FreshProgram(); }

// Runs RunGame; script(frame) runs at the start of every frame, before the
// game reads its input. The window is closed at frame `frames`.
inline int Run(int frames, const std::function<void(int)>& script) {
  script::state().onFrame = [frames, script](int frame) {
    if (frame >= frames) script::state().closed = true;
    else if (script) script(frame);
  };
  return RunGame();
}

// A quiet board: rows 1..5 full, no lines, nothing to fall.
inline void QuietBoard() {
  fixture::EmptyRows();
  fixture::SetRows(1, {"HSTCHS", "TCHSTC", "HSTCHS", "TCHSTC", "HSTCHS"});
}

inline void Press(int code, bool down) { script::state().keyDown[code] = down; }

}  // namespace loop
