// What differs by operating system: paths and files (opening and replacing
// them safely, the player's folders, trust), the process (its path, the
// instance lock, quit requests, waits), messages, the display, fonts and the
// libraries loaded at run time. One implementation per family (posix/,
// windows/, web/), chosen by the target's build description; nothing above
// this header includes a system header of its own for these jobs. Paths are
// UTF-8 everywhere. The game's entry (game/launch.cpp) calls a few of these
// itself (the command line, data lookup, messages): they come before any
// window, where platform.h has nothing to offer.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/program.h"

struct SDL_Window;

namespace os {

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

// Whether the path names the same file from any working folder.
bool IsAbsolutePath(const std::string& path);
// The folder a path is in: "." for a bare name, the root for a file in it.
std::string ParentFolder(const std::string& path);
// A name in a folder, joined with the system's own separator, so that a path
// shown to the player reads as the system writes paths.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder under which installed programs keep their data, each in a
// folder of its own name, for a program in `programFolder` (<prefix>/share
// for <prefix>/games); "" where programs are not installed that way (on
// Windows everything stays beside the program).
std::string SharedDataHome(const std::string& programFolder);
// Whether the program's printed messages are read in a fixed-width font (a
// terminal), so that columns line up; a Windows message box is proportional.
bool MessagesInFixedWidth();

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
// `temp`; while it is open it is held (HeldOpen). nullptr with `why` when it
// cannot be made.
FILE* CreateBeside(const std::string& path, const char* suffix, std::string& temp, std::string& why);
// Whether a file CreateBeside made is still open, in this program or another
// copy of it: a recording being written. False where the system keeps an open
// file from being removed by itself (Windows) or knows no such hold.
bool HeldOpen(const std::string& path);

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
// A folder's entry itself, a link not followed: true for a regular file, with
// its own stamp; false for anything else, `link` saying whether it is a link.
bool EntryStamp(const std::string& path, FileStamp& stamp, bool& link);

// Puts `from` in place of `to`, replacing a file already there in one step.
bool MoveIntoPlace(const std::string& from, const std::string& to, std::string& why);
// Puts `from` at `to` only where nothing is: false with `taken` set when
// something already is (another copy's file of the same name), never
// replacing it.
bool MoveIntoFreePlace(const std::string& from, const std::string& to, bool& taken, std::string& why);
// Removes a file; a missing one is no fault.
void RemoveFile(const std::string& path);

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

// The folder under which programs keep the player's settings, each in a
// folder of its own name (XDG_CONFIG_HOME or ~/.config on POSIX, the roaming
// application data on Windows); "" when there is none.
std::string SettingsHome();

// The folder under which programs keep the player's own data (XDG_DATA_HOME
// or ~/.local/share on POSIX, the roaming application data on Windows); ""
// when there is none.
std::string DataHome();

// The names in a folder (no "." or ".."), in no order. false with `why` when
// it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& why);

// Makes the folder and any missing folder above it, private to the player;
// true when it is a folder of the player's that nobody else may write to,
// else false with `why`.
bool MakePrivateFolder(const std::string& folder, std::string& why);

// A folder the game may read data from: the player's own or the system's,
// and nobody else may write to it.
bool TrustedFolder(const std::string& folder);
// The same of an open file: a file planted in a trusted folder (another
// user's, or one others may write to) is not read. Always true where the
// system keeps no such owners (Windows, whose folders carry their own
// access rules).
bool TrustedFile(FILE* file);

// ---------------------------------------------------------------------------
// The process
// ---------------------------------------------------------------------------

// The command line in UTF-8 (Windows hands a program its own code page).
std::vector<std::string> Arguments(int argc, char** argv);

// Where the program has nowhere to print (a Windows program started from its
// icon), it runs again as a child whose output is kept, then shows that in a
// message box (its errors when it failed, what it printed for the player
// otherwise: --help, --version) and ends with the child's status. Returns at
// once everywhere else, and in the child.
void KeepMessages();

// Makes the memory allocator keep little it does not use: large blocks
// (decoded pictures and sounds, their work buffers) go back to the system once
// freed, and the game's few threads, which seldom allocate at once, share one
// pool instead of keeping one each. Called first thing.
void TuneAllocator();

// The running program's own file, from the system, never from the command
// line or the environment; "" when it cannot be told.
std::string ProgramPath();
// The working folder; "" when it cannot be told.
std::string WorkingFolder();
bool EnterFolder(const std::string& folder, std::string& why);

// Waits until `at`. In a browser the wait hands control back to the page
// meanwhile (its events, its drawing); elsewhere the thread sleeps.
void SleepUntil(std::chrono::steady_clock::time_point at);

// After a picture is put on the screen: in a browser, control goes back to
// the page for a moment so that it shows it; elsewhere nothing.
void YieldAfterPresent();

// One copy of the program per lock folder: an exclusive lock on a file of
// the program's name there, held until the process ends however it ends (a
// crash leaves no stale lock). A lock file that is a link, a folder or
// another user's is refused ("already running (...)" when another copy holds
// it). Unwritable, with the system's reason in `why`, when the folder takes no
// new file (a read-only mount, no write permission, a full disk): nothing is
// written there then either, so there is nothing two copies could spoil.
enum class LockResult { Held, Unwritable, Refused };
LockResult TakeInstanceLock(const std::string& folder, std::string& why);

// The system's requests to quit (on POSIX: SIGTERM, SIGINT and SIGHUP). Until
// MarkStarted(true) one ends the process at once (nothing is shown or kept
// yet); after, it is noted for QuitRequest, and a second one ends the
// process on the spot with a line on stderr, as does the first when the
// program has not ended kQuitGraceSeconds after it (whatever it was doing).
constexpr int kQuitGraceSeconds = 10;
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
  // What the player can do when no face is found or the one found is
  // broken, in this system's words.
  std::string advice;
};
// The installed gothic face for the game's texts: one of the preferred
// families that shows both scripts, else any face that does, else one that
// shows Latin. Takes milliseconds; may run on a thread of its own while
// nothing else asks the system's font configuration.
FontFace FindGothicFace();

// ---------------------------------------------------------------------------
// Libraries loaded at run time
// ---------------------------------------------------------------------------

// The file names the system's loader knows SDL_mixer and the Vorbis file
// decoder by.
const char* MixerLibraryFile();
const char* VorbisLibraryFile();

// Keeps the sound system's own libraries from printing on stderr while SDL
// probes for a device: the one line the game says about a missing device is
// enough.
void QuietSoundSystem();

// Where the audio device is opened on the game's own thread (a page): false
// until the system has what opening it needs ready, which it begins to make
// at the first call, once the picture on the screen is shown; elsewhere
// always true.
bool SoundDeviceMayOpen();

// ---------------------------------------------------------------------------
// The display (X11 on POSIX; elsewhere these do nothing)
// ---------------------------------------------------------------------------

// What the environment says about the display, before SDL is asked.
struct DisplayChoice {
  bool none = false;     // plainly nothing to open a window on
  std::string name;      // the display the environment names; "" when none
  const char* driver = nullptr;  // SDL's video driver to use; nullptr: SDL's choice
};
DisplayChoice ChooseDisplay();

// From now on, the display going away (the X server ended, the window
// destroyed from outside) ends the program at once with status 1 and one
// line on stderr, after `beforeExit`, whatever the threads are doing.
void CatchDisplayLoss(void (*beforeExit)());

// Whether the window is shown by a page that scales it to fit by itself (a
// browser's canvas): the game then keeps it at the picture's own size.
bool PageScalesWindow();
// Where this platform keeps the games played and how one is watched again,
// in a sentence for the how-to-play card.
const char* KeptGamesWord();

// Whether the player plays by touch from the start (a page on a touch
// screen): the first how-to-play card shows the touch controls.
bool PlaysByTouch();

// The game was paused or resumed: a page's pause button says which it does
// next ("Resume" while paused). Nothing elsewhere.
void TellPaused(bool paused);
// The same of a replay held at its end (the page marks itself, for its tests).
void TellReplayAtEnd(bool atEnd);
// A kept game's recording began at `working` (its working file), or was put
// in place at `kept`: the page keeps each game in the browser's storage as
// it ends, and hands the game so far out; `summary` is what its list shows
// of it (journal::SummaryLine), so that the page reads no recording itself.
// Nothing elsewhere (the folder is the player's).
void TellRecording(const std::string& working);
void TellGameKept(const std::string& kept, const std::string& summary);
// The day's game ended so: the page offers to copy the line, or share it.
void TellDayResult(const std::string& line);

// At the program's end, the kept game the player asked to watch at once
// (W at the play-again question): the program starts again on its replay.
// Returns when it could not (the reason in `why`), and in the page, which
// plays it once the program has ended.
void WatchAtOnce(const std::string& kept, std::string& why);

// An HTTP POST of `body` (application/octet-stream) to `url` (http or
// https, no redirect followed), with these "Name: value" headers, in at most
// `seconds`: true with the answer's status and body (at most 1 MiB), false
// with why it could not be asked or answered. The desktop's client of the
// day's table; the page sends with fetch, and says so.
bool HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body, int seconds,
              int& status, std::string& answer, std::string& why);

// The size SDL's window has on the display, asked of the display server (SDL's
// own idea can be the size it asked for). false when it cannot be asked.
bool NativeWindowSize(SDL_Window* window, int& width, int& height);

// Puts a window made hidden on the screen, and waits until it is there: a
// window manager that is starting may lose the request, so it is asked again
// each second, for at most kWindowShowSeconds. false, with why, when it never
// showed. Where the system shows a window at once, nothing (SDL_ShowWindow
// does the rest).
constexpr int kWindowShowSeconds = 10;
bool MapWindowInTime(SDL_Window* window, std::string& why);

// The size of the whole screen the window is on, asked of the display server
// now: SDL keeps the size a screen had when it started, through a change of
// resolution. false when it cannot be asked (then SDL's idea stands).
bool ScreenSize(SDL_Window* window, int& width, int& height);

}  // namespace os
