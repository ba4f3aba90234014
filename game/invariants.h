// What must hold between any two frames of the game, whatever the player
// does: the soak run and the fuzz target check it after every frame, and a
// state handed to the game from outside (a recording's start) must hold it.
#pragma once

#include <string>

// "" when every invariant holds, else the first one broken, with its place.
std::string CheckInvariants();

// The same, and what a state from outside (the one a recording of a game
// that followed another begins from) must hold besides: a game about to be
// dealt (`inPlay`: a game in play, the one a game played on from a replay
// begins from), its clocks and counts within what a game reaches, the keys' holds
// and the pointer's drag sound, so that no rule reads outside a record or
// overflows on it.
std::string CheckHandedState(bool inPlay);
