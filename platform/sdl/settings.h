// The player's settings that belong to the platform, not to the game's
// rules: kept in $XDG_CONFIG_HOME/kururira/settings (~/.config/... by
// default), one "name=value" a line.
#pragma once

#include <string>

#include "platform/platform.h"

namespace sdl {

struct Settings {
  int volume = 100;  // master volume in percent, 0..100 in steps of 10
  bool muted = false;
  int scale = 0;  // the window's whole-number scale, 1..kMaxWindowScale; 0 fits it to the screen
  bool fullscreen = false;
  // The kinds of device (kHelpKeys, kHelpPad, kHelpTouch) whose how-to-play
  // card the player has seen: it shows on the first start with each.
  unsigned helpSeen = 0;
  // Each run is recorded into the kept games (the player's data folder).
  bool keepReplays = true;
  // The day's table the player sends their day's games to, under this
  // name, with the token the table gave it (all empty: sending is off).
  std::string tableServer = "", tableName = "", tableToken = "";
};

constexpr unsigned kHelpKeys = 1, kHelpPad = 2, kHelpTouch = 4;

// The settings folder, made if need be and checked private; "" with `why`
// when there is none (no home folder, one that cannot be made or is not
// private). The instance lock lives there too: copies that would share the
// settings never run at once, whatever else their environments say.
std::string SettingsFolder(std::string& why);
// The settings file's path; "" when there is no settings folder.
std::string SettingsPath();

// Reads the file leniently: a missing file gives the defaults quietly; an
// unreadable or oversized one gives the defaults and `why`; a bad line (or a
// last line cut short) leaves its setting at the default, the others count,
// and `why` names the first.
Settings LoadSettings(const std::string& path, std::string& why);

// Writes a new file beside it (created exclusively, no link followed) and
// renames it over the old one, so the file is always whole. false with `why`
// when it cannot, or when the folder is not the player's own.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& why);

// The settings this run goes by: read once at start, kept whenever the
// player changes one. Problems are said on stderr, never fatal.
Settings& PlayerSettings();
void LoadPlayerSettings();
void KeepPlayerSettings(const char* what);  // what: "the volume", for a failure's message
// From now on KeepPlayerSettings writes nothing (the folder is read-only,
// and that has been said once).
void KeepNoSettings();

}  // namespace sdl
