// One copy of the game at a time for each settings folder.
#pragma once

namespace sdl {

// Takes the instance lock in the settings folder (the runtime folder when
// there is none); false, after a line on stderr, when another copy holds it
// or it cannot be taken. Held until the process ends. A folder that takes
// no file is said once and played in, with no settings kept.
bool TakeInstanceLock();

}  // namespace sdl
