// Presentation and input: the asset files behind the table slots, the screen
// drawing and the keyboard, on top of the platform.
#pragma once

#include "platform/picture.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------
// assets.cpp
// ---------------------------------------------------------------------------

// Loads the ten pictures and four sounds into their slots (1, 2, 3, 4, 9, 10,
// 101..104, 111..114), releasing whatever each slot held before. A file that
// fails leaves -1 in its slot. Paths are relative to the working directory.
void LoadAssets();

// ---------------------------------------------------------------------------
// screen.cpp
// ---------------------------------------------------------------------------

constexpr int kHiScore = 99999;  // shown, never beaten: nothing is saved

// Backgrounds, score panel texts and the board, in painter's order.
void DrawScreen();
// The two-cell cursor, drawn by the frame loop right after DrawScreen.
void DrawCursor();

// ---------------------------------------------------------------------------
// keyboard.cpp
// ---------------------------------------------------------------------------

constexpr int kKeyCodes = kKeyStateSize;
// Consecutive sampled frames each key has been down; 0 while up.
extern int keyHold[kKeyCodes];

// Every key's hold back to 0, as at the program's start.
void ResetKeys();
// Reads the key states into keyHold.
void SampleKeys();
// Cursor keys on their first frame down, then the oldest typed character:
// "a" swaps, "q" raises.
void HandleKeys();
// Tells the platform what a pad's and the mouse's buttons mean: the pad's
// south button types the swap's letter; its west button, its shoulders and
// the right mouse button the raise's. Once, before the platform opens.
void BindActionButtons();

// ---------------------------------------------------------------------------
// figures.cpp
// ---------------------------------------------------------------------------

// What the game in progress has done (its doors tell it): part of the
// game's state, zero again at each new game.
extern GameFigures figures;
void ResetFigures();
// The swap at the cursor, as the keys and the pointer ask for it: counted
// when it moved a panel.
void SwapCounted();
// After each pass: the chain and group the pass's step formed, and the
// panels cleared, taken into the figures.
GameFigures UpdateFigures();

// ---------------------------------------------------------------------------
// pointer.cpp
// ---------------------------------------------------------------------------

// The pointer's moves, right after the keys': a press on a panel puts the
// cursor there; a drag swaps the panel sideways, a column at a time.
void HandlePointer();
// No drag in progress, as at the program's start.
void ResetPointer();
// The drag in progress as bytes, for a replay's snapshots of the game.
constexpr int kPointerStateBytes = 16;
void SavePointerState(unsigned char (&bytes)[kPointerStateBytes]);
void RestorePointerState(const unsigned char (&bytes)[kPointerStateBytes]);
// Whether the drag is one the pointer can be in (a state from outside).
bool PointerStateSound();
