// The player's settings that belong to the platform, not to the game's
// rules: kept in $XDG_CONFIG_HOME/kururira/settings (~/.config/... by
// default), one "name=value" a line.
#pragma once

#include <string>

namespace sdl {

constexpr int kMaxScale = 8;

struct Settings {
  int volume = 100;  // master volume in percent, 0..100 in steps of 10
  bool muted = false;
  int scale = 0;  // the window's whole-number scale, 1..kMaxScale; 0 fits it to the screen
  bool fullscreen = false;
};

// The settings file's path; "" when there is no home folder to put it in.
std::string SettingsPath();

// Reads the file leniently: a missing file gives the defaults quietly; an
// unreadable, truncated or nonsense one gives the defaults and `why`.
Settings LoadSettings(const std::string& path, std::string& why);

// Writes a temporary file beside it and renames it over the old one, so the
// file is always whole. false with `why` when it cannot.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& why);

// The settings this run goes by: read once at start, kept whenever the
// player changes one. Problems are said on stderr, never fatal.
Settings& PlayerSettings();
void LoadPlayerSettings();
void KeepPlayerSettings(const char* what);  // what: "the volume", for a failure's message

}  // namespace sdl
