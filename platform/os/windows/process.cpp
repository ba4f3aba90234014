// The process on Windows: its own path, its folder, the instance lock and the
// console's requests to quit.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/os/os.h"
#include "wide.h"

namespace os {

// The system heap gives its largest blocks back by itself and is shared by
// all threads.
void TuneAllocator() {}

void SleepUntil(std::chrono::steady_clock::time_point at) { std::this_thread::sleep_until(at); }

void YieldAfterPresent() {}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return "";
    if (n < path.size()) {
      path.resize(n);
      return Utf8(path.c_str());
    }
    if (path.size() >= 32768) return "";
    path.resize(path.size() * 2);
  }
}

namespace {
HANDLE lock = INVALID_HANDLE_VALUE;  // the instance lock, once taken
}  // namespace

void WatchAtOnce(const std::string& kept, std::string& why) {
  // A new process on the replay, which takes the lock this one lets go of;
  // this one then ends as it was going to.
  std::wstring line = L"\"" + Wide(ProgramPath()) + L"\" --replay \"" + Wide(kept) + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
  lock = INVALID_HANDLE_VALUE;
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child)) {
    why = "cannot start the replay (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  std::exit(0);
}

std::string WorkingFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::wstring cwd(n, L'\0');
  if (GetCurrentDirectoryW(n, &cwd[0]) == 0) return "";
  return Utf8(cwd.c_str());
}

bool EnterFolder(const std::string& folder, std::string& why) {
  if (SetCurrentDirectoryW(Wide(folder).c_str())) return true;
  why = "error " + std::to_string(GetLastError());
  return false;
}

LockResult TakeInstanceLock(const std::string& folder, std::string& why) {
  if (lock != INVALID_HANDLE_VALUE) return LockResult::Held;  // this process already holds it
  const std::string path = folder + "\\" + kProgramName + ".lock";
  // Shared with nobody while this process lives; the system lets go of it
  // however the process ends. A link planted at the name is opened as the
  // link itself and refused.
  lock = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (lock == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Denied a file that is not there yet: the folder takes no new file.
    if (code == ERROR_WRITE_PROTECT || code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ||
        (code == ERROR_ACCESS_DENIED && !exists)) {
      why = code == ERROR_ACCESS_DENIED ? "access denied" : code == ERROR_WRITE_PROTECT ? "write-protected" : "disk full";
      return LockResult::Unwritable;
    }
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
      why = "already running (another copy holds " + path + ")";
    else if (code == ERROR_ACCESS_DENIED)
      why = "cannot open the lock file " + path + " (a folder, or not the player's)";
    else
      why = "cannot open the lock file " + path + ": error " + std::to_string(code);
    return LockResult::Refused;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(lock) == FILE_TYPE_DISK && GetFileInformationByHandle(lock, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0)
    return LockResult::Held;
  why = "the lock file " + path + " is not a regular file";
  CloseHandle(lock);
  lock = INVALID_HANDLE_VALUE;
  return LockResult::Refused;
}

namespace {

std::atomic<int> quitRequest{0};
std::atomic<bool> started{false};

// Called on a thread of the system's own (Ctrl+C, Ctrl+Break, the console
// closed, the session ending).
BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Still starting up: nothing is shown or saved yet.
  if (!started) ExitProcess(0);
  if (quitRequest.exchange(static_cast<int>(event) + 1) != 0) {
    static const char kMessage[] = "kururira: ending at once\n";
    _write(2, kMessage, sizeof kMessage - 1);
    ExitProcess(1);
  }
  // This thread is the system's own: it waits out the grace while the game
  // ends as asked, and ends the process should the game not get there.
  Sleep(kQuitGraceSeconds * 1000);
  static const char kLate[] = "kururira: did not end in time after the quit request; ending at once\n";
  _write(2, kLate, sizeof kLate - 1);
  ExitProcess(1);
}

}  // namespace

void CatchQuitRequests() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void MarkStarted(bool on) { started = on; }

int QuitRequest() { return quitRequest; }

}  // namespace os
