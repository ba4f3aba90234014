#include "instance.h"

#include <cstdlib>
#include <string>

#include "files.h"
#include "platform/os/os.h"
#include "settings.h"

namespace sdl {
namespace {

// Where the instance lock lives: the settings folder, so that copies that
// would share the player's settings never run at once, whatever else their
// environments say. Without one (no home folder, or one that is not private),
// the session's runtime folder.
bool LockFolder(std::string& folder) {
  std::string why, ignored;
  folder = SettingsFolder(why);
  if (!folder.empty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && os::MakePrivateFolder(runtime, ignored)) {
    folder = runtime;
    return true;
  }
  Say("cannot place the instance lock: " + why);
  return false;
}

}  // namespace

bool TakeInstanceLock() {
  std::string folder, why;
  if (!LockFolder(folder)) return false;
  switch (os::TakeInstanceLock(folder, why)) {
    case os::LockResult::Held:
      return true;
    case os::LockResult::Unwritable:
      // A read-only or full home still plays; it only keeps nothing.
      Say(folder + " cannot be written (" + why +
          "): settings will not be kept and a second copy of the game cannot be detected");
      KeepNoSettings();
      return true;
    case os::LockResult::Refused:
      break;
  }
  Say(why);
  return false;
}

}  // namespace sdl
