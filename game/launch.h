// What happens before the game starts: the command line, and finding the
// folder that holds dat/.
#pragma once

#include <string>
#include <vector>

// The folder to start in: the working folder when it holds dat/, else the
// program's own folder, else its installed data folder (<prefix>/bin/game ->
// <prefix>/share/<name>). `exe` is the program's absolute path; "" when none
// holds dat/. Every folder tried is added to `looked`.
std::string FindDataFolder(const std::string& exe, std::vector<std::string>& looked);

// Parses the options, finds the data and enters its folder, and starts a
// recording or a replay when asked. Returns -1 when the game is to start,
// else the exit status (--help, --version, a bad option, no data found, a
// replay refused).
int PrepareLaunch(int argc, char** argv);

// After the game: its status, or 1 when a replay stopped following its
// recording (said on stderr).
int FinishLaunch(int status);
