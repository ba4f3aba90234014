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

// What a regular file is at a moment: the same stamp later means the same,
// unchanged file.
struct FileStamp {
  unsigned long long device = 0, inode = 0;
  long long size = -1;
  long long modified = 0;  // ns
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified;
  }
};
// false when the path is not a regular file that can be looked at.
bool StampOf(const char* path, FileStamp& stamp);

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

// ---------------------------------------------------------------------------
// The process
// ---------------------------------------------------------------------------

// The running program's own file, from the system, never from the command
// line or the environment; "" when it cannot be told.
std::string ProgramPath();
// The working folder; "" when it cannot be told.
std::string WorkingFolder();
bool EnterFolder(const std::string& folder, std::string& why);

// One copy of the program per lock folder: an exclusive lock on a file of
// the program's name there, held until the process ends however it ends (a
// crash leaves no stale lock). A lock file that is a link, a folder or
// another user's is refused. false with `why` ("already running (...)" when
// another copy holds it).
bool TakeInstanceLock(const std::string& folder, std::string& why);

// The system's requests to quit (on POSIX: SIGTERM, SIGINT and SIGHUP). Until
// MarkStarted(true) one ends the process at once (nothing is shown or kept
// yet); after, it is noted for QuitRequest, and a second one ends the
// process on the spot with a line on stderr.
void CatchQuitRequests();
void MarkStarted(bool started);
// Non-zero once a quit request has arrived.
int QuitRequest();

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

struct FontFace {
  std::string path;  // "" when no installed face shows Latin letters
  bool latin = false;     // shows printable ASCII
  bool japanese = false;  // shows kana and the game's kanji and full-width marks
};
// The installed gothic face for the game's texts: one of the preferred
// families that shows both scripts, else any face that does, else one that
// shows Latin. Takes milliseconds; may run on a thread of its own while
// nothing else asks the system's font configuration.
FontFace FindGothicFace();

// ---------------------------------------------------------------------------
// The display (X11 on POSIX; elsewhere these do nothing)
// ---------------------------------------------------------------------------

// From now on, the display going away (the X server ended, the window
// destroyed from outside) ends the program at once with status 1 and one
// line on stderr, after `beforeExit`, whatever the threads are doing.
void CatchDisplayLoss(void (*beforeExit)());

// The size a native window has on the display, asked of the display server.
// false when it cannot be asked.
bool NativeWindowSize(void* display, unsigned long window, int& width, int& height);

}  // namespace os
