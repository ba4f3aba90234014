// The end of a game: its figures beside the player's bests among the kept
// games of its kind, drawn above the play-again question, inside the part
// of the picture a phone held upright shows.
#pragma once

#include <string>
#include <vector>

#include "platform/journal/kept.h"

namespace sdl {

// For the question about to be asked: `heading` names the kind of game,
// `hint` (may be empty) what else a key does there.
void ShowEndFigures(const std::string& heading, const std::vector<journal::FigureRow>& rows, const std::string& hint);
void HideEndFigures();
void DrawEndFigures();  // by the question, each time it is drawn

}  // namespace sdl
