// Opening the game's data files, and saying once what went wrong with one.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// Opens a data file for reading. Only a regular file is opened, and the open
// itself never blocks (a FIFO or a device at the path is refused, not waited
// on); one planted by another user, or that others may write to, is not
// read. nullptr with the reason in `why` otherwise.
SDL_RWops* OpenDataFile(const char* path, std::string& why);

// Reads up to `size` bytes from the start of the stream and rewinds it.
size_t ReadHead(SDL_RWops* file, unsigned char* head, size_t size);

// One line on stderr naming the file and the reason, the first time only:
// every new game loads the same files again.
void ReportFile(const std::string& path, const std::string& why);

// One line on stderr, prefixed with the program's name.
void Say(const std::string& line);

}  // namespace sdl
