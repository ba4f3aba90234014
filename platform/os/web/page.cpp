// What the browser page stands in for: the display (the page's canvas, which
// the page itself scales to fit) and the font, which comes with the page.
#include "platform/os/os.h"

namespace os {

FontFace FindGothicFace() {
  // Packed with the page: cut down to the characters the game draws, Latin
  // and Japanese both.
  static const char kShipped[] = "/fonts/kururira-gothic.ttf";
  FontFace face;
  face.advice = "reload the page";
  std::string why;
  if (KindOf(kShipped, why) != PathKind::Regular) return face;
  face.path = kShipped;
  face.latin = face.japanese = true;
  return face;
}

// SDL_mixer is linked into the program (mixer_linked.cpp): nothing to load
// and nothing to quiet.
void QuietSoundSystem() {}

DisplayChoice ChooseDisplay() { return DisplayChoice{}; }

void CatchDisplayLoss(void (*)()) {}

bool PageScalesWindow() { return true; }

bool NativeWindowSize(SDL_Window*, int&, int&) { return false; }
bool ScreenSize(SDL_Window*, int&, int&) { return false; }

}  // namespace os
