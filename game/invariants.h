// What must hold between any two frames of the game, whatever the player
// does: the soak run and the fuzz target check it after every frame, and a
// state handed to the game from outside (a recording's start) must hold it.
#pragma once

#include <string>

// "" when every invariant holds, else the first one broken, with its place.
std::string CheckInvariants();

// The same, and what a state from outside must hold besides (its clocks and
// counts within what a game reaches, the keys' holds, the pointer's drag), so
// that no rule reads outside a record or overflows on it.
std::string CheckHandedState();
