// What must hold between any two frames of the game, whatever the player
// does: the checker that the soak run and the fuzz target call after every
// frame (through tests/soak/drive.h).
#pragma once

#include <string>

// "" when every invariant holds, else the first one broken, with its place.
std::string CheckInvariants();
