// The day's table from the desktop (platform/sdl/table.cpp).
#pragma once

#include <string>

namespace sdl {

// A table is set in the settings: the day's game's end offers to send it.
bool TableOffered();
// S at the end of a day's game: it is sent once it is kept.
void AskToSend();
bool SendAsked();
// The game just kept (`kept`, "" when it was not): sent if asked, in a
// thread of its own.
void SendWhenKept(const std::string& kept);
// On each frame: what the table said, once, on stdout and over the window.
void TableNews();
// At the end, the window closed: waits for a sending under way (bounded by
// its timeout) and tells its outcome.
void FinishSending();

}  // namespace sdl
