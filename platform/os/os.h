// What differs by operating system, behind a few small functions: opening
// and replacing files safely, the player's folders. One implementation per
// family (posix/ here), chosen when the program is linked; nothing above this
// header includes a system header of its own for these jobs.
#pragma once

#include <cstdio>
#include <string>

namespace os {

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Opens a file for reading only when it is a regular file. The open never
// waits (a FIFO or a device at the path is refused, not waited on). nullptr
// with the reason in `why` otherwise ("not a regular file", "is a folder", or
// the system's words).
FILE* OpenRegularFile(const char* path, std::string& why);

// What is at a path, without opening it.
enum class PathKind { Missing, Regular, Folder, Other, Unknown };
PathKind KindOf(const std::string& path, std::string& why);

// A new file beside `path`, named `path` + `suffix` + six random characters,
// created exclusively and private to the player: nothing planted at a name
// (a link, a FIFO) is opened or followed. Open for writing; its name in
// `temp`. nullptr with `why` when it cannot be made.
FILE* CreateBeside(const std::string& path, const char* suffix, std::string& temp, std::string& why);

// Cuts an open file back to `size` bytes; the next write goes at its end.
bool CutFile(FILE* file, long long size);

// Flushes the file's data to the disk.
bool SyncFile(FILE* file);

// ---------------------------------------------------------------------------
// Folders
// ---------------------------------------------------------------------------

// The player's home folder: HOME, else the system's record of the user; ""
// when there is none.
std::string HomeFolder();

// Makes the folder and any missing folder above it, private to the player;
// true when it is a folder of the player's that nobody else may write to,
// else false with `why`.
bool MakePrivateFolder(const std::string& folder, std::string& why);

// A folder the game may read data from: the player's own or the system's,
// and nobody else may write to it.
bool TrustedFolder(const std::string& folder);

}  // namespace os
