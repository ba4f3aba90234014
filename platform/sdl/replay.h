// Recording and replaying on the real platform.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/journal/check.h"
#include "platform/journal/journal.h"

namespace sdl {

// The run being recorded, or the recording being played back: the one door
// of every input.
journal::Session& Journal();
// Once the platform has opened: the recording asked for by RecordTo begins
// (the file beside the target is created). false, after a line on stderr,
// when it cannot.
bool StartRecording();
// After each frame written: a failed write is said on stderr, once.
void RecordingWritten();
// At the end: the recording is put in place, the replay checked to have
// ended with the game unless the viewer stopped it.
void FinishJournal(bool stoppedByViewer);
// --check: the replay is played through unseen, on no display, and told as
// a line of JSON at the end. The checker deals every draw, live ones too.
bool Checking();
// A script's replay (--play-through) or a check: played to its end, where
// the program ends, instead of held there for the player.
bool PlaysThrough();
// The day's key: today's game (UTC) begins at the next frame, as the program
// begins. false where it cannot (a run recorded whole, a replay).
bool PlayTheDayNow();
// Play on from here: the replay on show ends, and the game goes on live from
// the pass on show, kept as a game of its own that says where it came from.
// false where it cannot (a check or a replay played through, a seek going on).
bool TakeOverReplay();
// The how-to-play card's speed: a game begun at that level next, as the
// program begins (the run's later games too). false where it cannot.
bool PlayAtSpeedNow(int level);
// The play-again question is up: the game has ended (a day's game says how).
void GameOver();
// W at that question: the game ends, and once it is kept the program starts
// again on its replay (GameToWatch). false when it is not being kept.
bool WatchWhenKept();
// S at that question: a day's game goes to the table once it is kept.
void OfferToSend();
journal::Checker& Checks();

}  // namespace sdl
