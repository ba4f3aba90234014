// A line of advice shown for a moment over the window, outside the game's
// picture: for what the player did that the game does not take.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

void CheckTypedCase(const SDL_Event& e);  // "A" or "Q" typed: Caps Lock or Shift is on
void ShowNotice(const std::string& text);  // a line of advice of the platform's
void HideNotice();                        // the window closes: no note left for the next
bool NoticeShown();                       // up now (or just went): the frame is redrawn
void DrawNotice();                        // over the frame, at the bottom of the window

}  // namespace sdl
