// Game control: start-up, the frame loop with its step timer, new game, game
// over and retry, shutdown.
#pragma once

#include "platform/platform.h"

// The program: initialises the platform, runs the frame loop until the window
// is closed, Backspace is pressed or the player declines another game, and
// returns 0; -1 when the platform cannot start.
int RunGame();

// The program's state as at its start: the rules' records, the keys' hold,
// the pointer's drag. RunGame begins with it; tests call it between the
// programs they run.
void ResetProgram();

// (Re)starts play: reseeds, fills the board, loads the assets, resets the game
// values and starts the music.
void NewGame();

// The window title and the play-again question, exactly as shown.
extern const char* const kWindowTitle;
extern const char* const kPlayAgainText;
extern const char* const kPlayAgainCaption;

// The game's state as a value, for a replay's viewer (OfferGameState).
GameStateDoors GameState();
