// What must hold between any two frames of the game, whatever the player
// does: the checker that the soak run, the fuzz target and the loop tests call
// after every frame.
#pragma once

#include <string>

// "" when every invariant holds, else the first one broken, with its place.
std::string CheckInvariants();
