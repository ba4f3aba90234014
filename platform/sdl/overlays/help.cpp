/*
 * Decides when the how-to-play card is due, which events act on it, and draws it over the game's
 * frame. NoteDevice and HelpDueAtStart set `device`, which picks the instructions ShowHelp prints
 * and whether a starting speed is offered. The speed keys also satisfy DismissesHelp, so an event
 * must be put to ChoosesSpeed first. ShowHelp draws the whole card afresh from the current state,
 * so a changed speed or device appears at its next call.
 */
#include "overlays/help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame.h"
#include "gamepad.h"
#include "overlays/pause.h"
#include "overlays/shapes.h"
#include "platform/journal/journal.h"
#include "platform/os/os.h"
#include "replay.h"
#include "scaling.h"
#include "settings.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

// The keys as --help lists them (packaging/keys.txt, the one list), and
// the viewer's.
const char* const kKeys[][2] = {
#include "keys.inc"
};
const char* const kViewerKeys[][2] = {
#include "viewer_keys.inc"
};

// kLine is the step between lines of a paragraph, kTableLine the tighter one for the key table and
// the lists.
constexpr int kTitleSize = 28, kTextSize = 16, kTableSize = 15, kLine = 21, kTableLine = 19;
constexpr int kMargin = 20;
const SDL_Color kWhite{255, 255, 255, 255}, kSoft{200, 206, 230, 255}, kGold{255, 214, 120, 255};

const char* const kGoal =
    "Line up three or more panels of one kind, across or down: they clear, and the panels above fall, "
    "perhaps into a chain. The stack keeps rising, faster as you score; a panel in the top row ends the game.";
const char* const kScreen =
    "At the right: the best score, the score and the speed; the four kinds of panel; the orange box "
    "counts the panels cleared in the latest run of clears.";
const char* const kMouse =
    "Mouse: drag a panel sideways to swap it, click to move the cursor; the right button raises, the middle one "
    "pauses.";
const char* const kPad[] = {
    "D-pad or left stick: move the two-panel cursor",
    "South button (A, Cross): swap the two panels",
    "West button (X, Square) or a shoulder: raise the stack",
    "Start: pause and resume   Triggers: volume",
    "Back: this card",
};
// The viewer's card: what the bar shows, its keys, its pad.
const char* const kViewerBar =
    "A recorded game plays as it was played. The bar below the score shows the time, the length, the speed "
    "and each chain as a mark; a click or tap on it seeks there, on its words pauses.";
const char* const kViewerPad[] = {
    "A: pause and resume   D-pad left, right: seek",
    "D-pad up, down: the speed",
    "Shoulders: the previous and the next chain",
    "B: end the replay   Back: this card",
};
// Broken by hand, because these lines are drawn without wrapping and each must fit the card's
// width.
const char* const kTouch[] = {
    "Drag a panel sideways to swap it: half a",
    "panel's slide swaps it with its neighbour,",
    "each further panel's width once more.",
    "Tap a panel to put the cursor on it.",
    "Raise and Pause are beside the game (a tap",
    "on the paused game resumes it); the ? button",
    "shows this card.",
};

// For the process: the kind of device the player last used.
unsigned device = kHelpKeys;
int chosenSpeed = 1;  // the card's speed choice

// The choice is a game's card's, by keys.
bool SpeedOffered() { return !Journal().Replaying() && device == kHelpKeys; }

// Draws wrapped text in the size and weight already set, and returns the y just below its last
// line, where the next block can start.
int Paragraph(int x, int y, int width, const char* text, SDL_Color colour) {
  for (const std::string& line : WrapText(text, width)) {
    AddText(x, y, line.c_str(), colour, true);
    y += kLine;
  }
  return y;
}

}  // namespace

// SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID, which tells a tap from a
// real click. A real mouse counts as keys, since one card covers both. Other events leave the
// device as it was.
void NoteDevice(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: device = kHelpKeys; break;
    case SDL_MOUSEBUTTONDOWN: device = e.button.which == SDL_TOUCH_MOUSEID ? kHelpTouch : kHelpKeys; break;
    case SDL_CONTROLLERBUTTONDOWN: device = kHelpPad; break;
    default: break;
  }
}

// helpSeen holds one bit for each kind of device, so a player who has seen the card for keys still
// gets it once for a gamepad. Touch is tested first and wins over an open gamepad. The bit is set
// and kept here, before the card is drawn, so a true answer is given once for each kind as long as
// the settings last.
bool HelpDueAtStart() {
  device = os::PlaysByTouch() ? kHelpTouch : GamepadsOpen() ? kHelpPad : kHelpKeys;
  Settings& s = PlayerSettings();
  if (s.helpSeen & device) return false;
  s.helpSeen |= device;
  KeepPlayerSettings("that the card was seen");
  return true;
}

// The question mark is matched as typed text, not as a key, because its place differs between
// keyboard layouts. The check for the closing zero rejects longer text that merely starts with it.
bool AsksForHelp(const SDL_Event& e) {
  return (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F1) ||
         (e.type == SDL_TEXTINPUT && e.text.text[0] == '?' && e.text.text[1] == '\0');
}

// Stored as given; the limits are applied when ChoosesSpeed steps it.
void ChooseSpeedFrom(int level) { chosenSpeed = level; }
int ChosenSpeed() { return chosenSpeed; }

bool ChoosesSpeed(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || !SpeedOffered()) return false;
  const SDL_Scancode code = e.key.keysym.scancode;
  // The viewer's speed keys: any other key still puts the card away.
  if (code != SDL_SCANCODE_LEFTBRACKET && code != SDL_SCANCODE_RIGHTBRACKET) return false;
  // Key repeats are let through, so holding a bracket keeps stepping. From 5, Shift and [ would
  // give -5, which the clamp turns into 1.
  const int step = (e.key.keysym.mod & KMOD_SHIFT) != 0 ? 10 : 1;
  chosenSpeed = std::clamp(chosenSpeed + (code == SDL_SCANCODE_RIGHTBRACKET ? step : -step), 1,
                           journal::kHighestStartSpeed);
  return true;
}

// Key repeats don't count, so a key still held down from before the card came up does not put it
// away at once.
bool DismissesHelp(const SDL_Event& e) {
  return (e.type == SDL_KEYDOWN && e.key.repeat == 0) || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_CONTROLLERBUTTONDOWN;
}

void ShowHelp() {
  Video& v = video();
  if (v.renderer == nullptr) return;
  // The order matters: the game's frame goes down first, then a dark veil over all of it, then the
  // card.
  RenderShownFrame();
  Fill(SDL_Rect{0, 0, v.width, v.height}, 0, 0, 0, 170);
  // From the well's left edge across the score: the part of the picture
  // every screen shows (a phone held upright leaves the left of it out).
  const SDL_Rect focus = FocusArea();
  // The card starts 8 left of the focus area but no nearer the edge than 8, so a focus at x 200
  // gives 192. Without a focus area it starts at 8. Its right edge stays 8 from the picture's in
  // each case.
  const int left = focus.w > 0 ? std::max(8, focus.x - 8) : 8;
  const SDL_Rect card{left, 16, v.width - 8 - left, v.height - 32};
  Fill(card, 18, 22, 46, 240);
  Outline(card, 150, 160, 220);
  const int savedSize = FontSize();
  const bool savedBold = Bold();
  const int x = card.x + kMargin, width = card.w - 2 * kMargin;

  // A replay's card is the viewer's.
  const bool replay = Journal().Replaying();
  SetFontSizeRaw(kTitleSize);
  SetBold(true);
  const char* const title = replay ? "Watching a replay" : "How to play";
  AddText(card.x + (card.w - TextWidth(title)) / 2, card.y + 16, title, kGold, true);
  SetFontSizeRaw(kTextSize);
  SetBold(false);
  // The speed to begin at, beside the title: [ and ] (with Shift, by ten).
  if (SpeedOffered()) {
    const std::string speed = "[ ]  speed " + std::to_string(chosenSpeed);
    const int right = card.x + card.w - kMargin;
    // The smaller text is lowered by half the difference in size, (28 - 16) / 2 = 6, to sit level
    // with the middle of the title.
    AddText(right - TextWidth(speed.c_str()), card.y + 16 + (kTitleSize - kTextSize) / 2, speed.c_str(), kSoft, true);
  }
  // y runs down the card from here: each block starts where the one before it ended, and the
  // lambdas below move it through their capture by reference.
  int y = card.y + 16 + kTitleSize + 14;
  if (replay) {
    y = Paragraph(x, y, width, kViewerBar, kWhite) + 12;
  } else {
    y = Paragraph(x, y, width, kGoal, kWhite) + 8;
    y = Paragraph(x, y, width, kScreen, kSoft) + 12;
  }

  SetFontSizeRaw(kTableSize);
  const auto table = [&](const auto& keys) {
    int keysWidth = 0;
    SetBold(true);
    // The keys are measured in bold because they are drawn in bold; the widest one sets where the
    // second column starts.
    for (const auto& k : keys) keysWidth = std::max(keysWidth, TextWidth(k[0]));
    for (const auto& k : keys) {
      SetBold(true);
      AddText(x, y, k[0], kGold, true);
      SetBold(false);
      // What they do, wrapped in its column.
      for (const std::string& line : WrapText(k[1], width - keysWidth - 12)) {
        // The key's name was drawn at this same y, so it stands beside the first line of its
        // description, and further lines continue under that column.
        AddText(x + keysWidth + 12, y, line.c_str(), kWhite, true);
        y += kTableLine;
      }
    }
  };
  // Draws each line as it stands, without wrapping.
  const auto list = [&](const auto& lines) {
    for (const char* line : lines) {
      AddText(x, y, line, kWhite, true);
      y += kTableLine;
    }
  };
  // In a replay a touch player gets the key table too, as just the gamepad has a list of its own
  // there.
  if (replay) {
    if (device == kHelpPad) list(kViewerPad);
    else table(kViewerKeys);
  } else if (device == kHelpKeys) {
    table(kKeys);
    SetFontSizeRaw(kTextSize);
    y = Paragraph(x, y + 6, width, kMouse, kSoft);
  } else if (device == kHelpPad) {
    list(kPad);
  } else {
    list(kTouch);
  }
  // Set before the kept-games text is measured, so that its lines are counted at the size
  // Paragraph draws them in.
  SetFontSizeRaw(kTextSize);
  // Measured up from the card's bottom edge, so the last line keeps its place however long the
  // text above is.
  const int goY = card.y + card.h - kLine - 14;
  // Where the games are kept, where the card has room for it above its last line.
  const int keptLines = static_cast<int>(WrapText(os::KeptGamesWord(), width).size());
  // The text is shown whole or not at all. Two lines take 42, so with the gaps of 6 above and
  // below, y may be at most goY - 54.
  if (!replay && y + 6 + keptLines * kLine <= goY - 6) Paragraph(x, y + 6, width, os::KeptGamesWord(), kSoft);

  SetBold(true);
  const char* const go = replay                 ? (device == kHelpPad ? "Press a button to watch on" : "Press a key or click to watch on")
                         : device == kHelpTouch ? "Tap to play"
                         : device == kHelpPad   ? "Press a button to play"
                                                : "Press a key or click to play";
  AddText(card.x + (card.w - TextWidth(go)) / 2, goY, go, kGold, true);
  SetFontSizeRaw(savedSize);
  SetBold(savedBold);
  ShowPicture();
  FrameRepaint();  // the next frame draws the game again in full
}

}  // namespace sdl
