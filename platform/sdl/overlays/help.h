// The how-to-play card: the goal, what the screen shows, and the controls of
// the device in use. Shown over the held game on the first start with each
// kind of device, and whenever the player asks (F1, ?, a pad's Back, the
// page's "?" button); any key, button, click or tap puts it away, but the
// speed choice's.
#pragma once

#include <SDL.h>

namespace sdl {

// Notes the kind of device an event came from: the card shows its controls.
void NoteDevice(const SDL_Event& e);
// The kind in use at the start (a page on a touch screen, a pad plugged in),
// and whether its card has not been shown yet; then marked as seen.
bool HelpDueAtStart();
// F1 or a typed "?".
bool AsksForHelp(const SDL_Event& e);
// An event that puts the card away: a key, a pad's button, a click or tap.
bool DismissesHelp(const SDL_Event& e);
// Draws the card over the last frame and shows it at once.
void ShowHelp();
// The card's choice of a speed to begin at (a game's card, by keys): set to
// the game's own as the card goes up; [ and ] change it (with Shift by
// ten), which is all such a key does.
void ChooseSpeedFrom(int level);
bool ChoosesSpeed(const SDL_Event& e);
int ChosenSpeed();

}  // namespace sdl
