// The Windows family: files, folders and libraries.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/os.h"
#include "wide.h"

namespace os {

// Carries out the game's file work with Windows calls: opening, stamping, moving, cutting and
// listing files, and finding or making folders. Paths come in as UTF-8 and pass through Wide on
// their way to the system; names and messages come back through Utf8. Failures are mostly told by
// a false or null result with a reason in why, which LastError takes from the thread's last error
// code, so it has to be called before another system call replaces that code. Files opened here
// become C streams through StreamOf, which takes over the handle.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  if (wide == nullptr || wide[0] == L'\0') return "";
  // A length of -1 makes the count include the closing zero: "é" gives n = 3, two bytes and the
  // zero, and the resize below drops the zero again.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], n, nullptr, nullptr);
  utf8.resize(n - 1);
  return utf8;
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The system's words for its last error, on one line.
std::string LastError() {
  // Read first, since the calls below may set a new error code.
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // The system allocates the text, hence LocalFree below. IGNORE_INSERTS leaves placeholders such
  // as %1 as they are, as no arguments are passed for them.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string why = Utf8(text);
  LocalFree(text);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ' || why.back() == '.'))
    why.pop_back();
  return why.empty() ? "error " + std::to_string(code) : why;
}

// A C stream over a handle; the handle is closed with the stream.
FILE* StreamOf(HANDLE handle, int flags, const char* mode, std::string& why) {
  // From success here on, the descriptor owns the handle: the failure below closes the handle
  // itself, the later one closes the descriptor, which closes both. Callers must not close the
  // handle again in either case.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    why = "cannot use the file";
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(fd, mode);
  if (file == nullptr) {
    why = std::strerror(errno);
    _close(fd);
  }
  return file;
}

}  // namespace

bool IsAbsolutePath(const std::string& path) {
  // C:\x, C:/x; \x from the working drive's root and \\server\share
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return true;
  // "C:x" is not absolute, as it depends on the drive's current folder; "\x" and "\\server\share"
  // pass by their first character.
  return !path.empty() && IsSeparator(path[0]);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // No second separator is added: "C:\" and "x" give "C:\x". An empty folder gives the bare name,
  // not a path from the root.
  return folder.empty() || IsSeparator(folder.back()) ? folder + name : folder + "\\" + name;
}

std::string SharedDataHome(const std::string&) { return ""; }

// Output without a console is shown in a message box.
bool MessagesInFixedWidth() { return false; }

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  // Without a separator, "C:x" gives "C:", that drive's current folder, and "x" gives ".".
  if (slash == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // C:\ itself
  // The root keeps its slash: "\x" gives "\", while "C:\a\b" gives "C:\a".
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

FILE* OpenRegularFile(const char* path, std::string& why) {
  const std::wstring wide = Wide(path);
  // Asked before opening, because CreateFileW refuses a folder with a plain access error that
  // would not tell the player what is wrong.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    why = "is a folder";
    return nullptr;
  }
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = LastError();
    return nullptr;
  }
  // A pipe or a device (CON, a named pipe) could wait for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    why = "not a regular file";
    CloseHandle(handle);
    return nullptr;
  }
  // Binary mode keeps the C library from translating line ends or stopping at a Ctrl+Z byte.
  return StreamOf(handle, _O_RDONLY | _O_BINARY, "rb", why);
}

PathKind KindOf(const std::string& path, std::string& why) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Absence is an answer, not an error, so why stays untouched for it; other failures, such as a
    // denied path, give Unknown with a reason.
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return PathKind::Missing;
    why = LastError();
    return PathKind::Unknown;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::Regular;
}

FILE* CreateBeside(const std::string& path, const char* suffix, std::string& temp, std::string& why) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The process id in the upper half sets apart two copies starting in the same tick. The names
  // need not be unpredictable or unique, as CREATE_NEW settles a clash and the loop tries the next
  // name.
  unsigned long long seed = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + suffix;
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // The upper bits are used because the low bits of such a generator repeat in short cycles.
      // The - 1 leaves out the array's closing zero, so the index runs from 0 to 61.
      temp += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    // CREATE_NEW: exclusive; a name already taken (by a file, a link) fails.
    const HANDLE handle = CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      FILE* file = StreamOf(handle, _O_WRONLY | _O_BINARY, "wb", why);
      // StreamOf has already closed the handle, which was opened without sharing, so the empty
      // file can be deleted by name.
      if (file == nullptr) DeleteFileW(Wide(temp).c_str());
      return file;
    }
    // Another name helps only when this one was taken; a missing folder or denied access would
    // fail all 100 times.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  why = LastError();
  return nullptr;
}

bool StampOf(const char* path, FileStamp& stamp) {
  // Asking for no access rights reads the file's details without needing permission to read its
  // contents, and the full sharing does not hinder others who have it open.
  const HANDLE handle = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  if (!ok) return false;
  stamp.device = info.dwVolumeSerialNumber;
  // Volume serial and file index together identify the file itself, so a different file put at the
  // same path can be told apart even at equal size.
  stamp.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  // 100 ns ticks
  stamp.modified = static_cast<long long>(
      ((static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) *
      100);
  return true;
}

bool EntryStamp(const std::string& path, FileStamp& stamp, bool& link) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // These are the attributes of the entry itself, not of a link's target, while StampOf's open
  // would follow the link. So link is set first, and is valid even when the result is false.
  link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (attributes == INVALID_FILE_ATTRIBUTES || link || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  return StampOf(path.c_str(), stamp);
}

// A file open for writing here cannot be deleted: removing it fails by itself.
bool HeldOpen(const std::string&) { return false; }

bool MoveIntoPlace(const std::string& from, const std::string& to, std::string& why) {
  // Copying is not allowed by these flags, so a move to another volume fails. WRITE_THROUGH
  // returns after the move has reached the disk.
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  why = LastError();
  return false;
}

bool MoveIntoFreePlace(const std::string& from, const std::string& to, bool& taken, std::string& why) {
  taken = false;
  // Without MOVEFILE_REPLACE_EXISTING the move fails where a file is.
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD code = GetLastError();
  // Lets the caller tell an occupied name, where another name may do, from a real failure; why is
  // filled in both cases.
  taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
  why = LastError();
  return false;
}

void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

bool CutFile(FILE* file, long long size) {
  // Clears the mark of an earlier failed write, then flushes, so that buffered bytes go out before
  // the cut and do not land after it.
  std::clearerr(file);
  std::fflush(file);
  const bool cut = _chsize_s(_fileno(file), size) == 0;
  // The seek is made even when the cut failed, so that later writes go on from the file's actual
  // end; success needs both.
  return std::fseek(file, 0, SEEK_END) == 0 && cut;
}

// The order matters: fflush hands the C library's buffer to the system, and _commit then pushes
// the system's copy to the disk.
bool SyncFile(FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = Utf8(path);
  // Needed whether or not the call succeeded; freeing null does nothing. A folder that cannot be
  // found comes back as "".
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::string HomeFolder() { return KnownFolder(FOLDERID_Profile); }

std::string SettingsHome() { return KnownFolder(FOLDERID_RoamingAppData); }

// The same folder as SettingsHome, so settings and data must not use clashing names below it.
std::string DataHome() { return KnownFolder(FOLDERID_RoamingAppData); }

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& why) {
  WIN32_FIND_DATAW found;
  // The search already delivers the first entry, hence the do loop below. Names are added to what
  // the caller's list holds, subfolders included.
  const HANDLE search = FindFirstFileW(Wide(JoinPath(folder, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;  // an empty drive's root
    why = folder + ": " + LastError();
    return false;
  }
  do {
    const std::string name = Utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool MakePrivateFolder(const std::string& folder, std::string& why) {
  // Each missing folder in turn, from the first below the drive or share.
  for (size_t at = folder.find_first_of("/\\", 3); ; at = folder.find_first_of("/\\", at + 1)) {
    // For "C:\a\b" the parts are "C:\a" and then, with at at npos, the whole path; starting at
    // index 3 skips the drive's root.
    const std::string part = folder.substr(0, at);
    // An existing parent may answer "access denied" instead of "already exists", so neither stops
    // the walk; the attribute check after the loop decides whether the folder is really there.
    if (!CreateDirectoryW(Wide(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
        GetLastError() != ERROR_ACCESS_DENIED) {
      why = "cannot create " + part + ": " + LastError();
      return false;
    }
    if (at == std::string::npos) break;
  }
  // The player's own folders under the profile are private by their
  // inherited access rules; a link planted in their place is refused.
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    why = folder + " is not a folder";
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    why = "the folder " + folder + " is a link; not followed";
    return false;
  }
  return true;
}

// Who may write where is a matter of the folders' access rules, which the
// system applies to every open: a folder is used when it is one.
bool TrustedFolder(const std::string& folder) {
  std::string ignored;
  return KindOf(folder, ignored) == PathKind::Folder;
}

bool TrustedFile(FILE* file) { return file != nullptr; }

const char* MixerLibraryFile() { return "SDL2_mixer.dll"; }
const char* VorbisLibraryFile() { return "libvorbisfile.dll"; }

void QuietSoundSystem() {}

bool SoundDeviceMayOpen() { return true; }

}  // namespace os
