// The game's face on Windows, where there is no font configuration to ask:
// the face shipped beside the program first, then the system's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/os.h"
#include "wide.h"

namespace os {
namespace {

bool IsFile(const std::string& path) {
  std::string ignored;
  return KindOf(path, ignored) == PathKind::Regular;
}

}  // namespace

FontFace FindGothicFace() {
  FontFace face;
  face.advice = "unpack the game again: its fonts\\kururira-gothic.ttf is missing or damaged";
  // The original IPAGothic, when the player has put it in place of the cut
  // one (its licence asks that this be possible), then the cut one.
  const std::string own = ParentFolder(ProgramPath()) + "\\fonts\\";
  for (const char* file : {"ipag.ttf", "kururira-gothic.ttf"}) {
    if (IsFile(own + file)) {
      face.path = own + file;
      face.latin = face.japanese = true;
      return face;
    }
  }
  wchar_t windows[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return face;
  const std::string fonts = Utf8(windows) + "\\Fonts\\";
  // Gothic faces that show both scripts, then Latin-only ones.
  for (const char* file : {"msgothic.ttc", "YuGothM.ttc", "meiryo.ttc"}) {
    if (IsFile(fonts + file)) {
      face.path = fonts + file;
      face.latin = face.japanese = true;
      return face;
    }
  }
  for (const char* file : {"segoeui.ttf", "arial.ttf", "tahoma.ttf"}) {
    if (IsFile(fonts + file)) {
      face.path = fonts + file;
      face.latin = true;
      return face;
    }
  }
  return face;
}

}  // namespace os
