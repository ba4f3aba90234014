// Real SDL events pushed into the queue, as the window would send them, for
// the platform tests.
#pragma once

#include <SDL.h>

#include <cstring>
#include <initializer_list>

#include "platform/sdl/video.h"

namespace sdltest {

// Each helper fills in a zeroed SDL event and puts it on SDL's queue, so nothing reacts until the
// code under test next takes events from there. Window and click events carry the id of the
// platform's window, so the platform must be open before they are pushed.
inline void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

inline void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the field holds; the zeroed event supplies the terminator
  // for longer text.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

inline void PushWindow(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID(sdl::video().window);
  SDL_PushEvent(&e);
}

inline void PushClick(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(sdl::video().window);
    SDL_PushEvent(&e);
  }
}

}  // namespace sdltest
