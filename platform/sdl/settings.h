// The player's settings that belong to the platform, not to the game's
// rules: kept in $XDG_CONFIG_HOME/kururira/settings (~/.config/... by
// default), one "name=value" a line.
#pragma once

#include <string>

namespace sdl {

struct Settings {
  int volume = 100;  // master volume in percent, 0..100 in steps of 10
  bool muted = false;
};

// The settings file's path; "" when there is no home folder to put it in.
std::string SettingsPath();

// Reads the file leniently: a missing file gives the defaults quietly; an
// unreadable, truncated or nonsense one gives the defaults and `why`.
Settings LoadSettings(const std::string& path, std::string& why);

// Writes a temporary file beside it and renames it over the old one, so the
// file is always whole. false with `why` when it cannot.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& why);

}  // namespace sdl
