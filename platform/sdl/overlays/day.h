// The day's game: its calendar reading, and the line that says it is the
// day's game, at the bottom right of the picture, where nothing of the play is
// (the replay viewer's bar takes that place in a replay).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sdl {

void AskDay(unsigned midnight, const char* day);  // PlayTheDay, and the day's key
// The day asked for, until the game is dealt from it.
std::optional<std::string> AskedDay();
// The day's game ended so: said over the picture, a line each, until the
// next game.
void ShowDayResult(const std::vector<std::string>& lines);
// What the game's calendar reading is: the day's midnight for the run's
// first game when the day's game was asked, else `live`.
unsigned DayCalendar(unsigned live);
void DrawDay();  // over the frame, while the day's game is on

}  // namespace sdl
