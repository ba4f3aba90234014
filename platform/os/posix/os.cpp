// The POSIX family: Linux and the other Unix-likes, and the browser's
// in-memory file system, which behaves as one.
#include "platform/os/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace os {

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The last slash decides: "/usr/games" gives "/usr", "/kururira" gives "/" rather than an empty
// string, and "a/b/" gives "a/b", since a trailing slash is not stripped first.
std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder yields the bare name, which stays relative; adding a slash there would turn it
  // into a path at the root.
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string SharedDataHome(const std::string& programFolder) {
  // The share folder is a sibling of the program's: "/usr/games" goes to "/usr" and then
  // "/usr/share".
  return JoinPath(ParentFolder(programFolder), "share");
}

bool MessagesInFixedWidth() { return true; }

FILE* OpenRegularFile(const char* path, std::string& why) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  // Zeroed so that the mode test below reads a defined value even when fstat fails; the reason is
  // then "not a regular file".
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never block; the flag only mattered for the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    why = std::strerror(errno);
    close(fd);
  }
  return file;
}

PathKind KindOf(const std::string& path, std::string& why) {
  struct stat st;
  // stat follows links, so a link whose target is gone counts as Missing, and `why` is left
  // untouched in that case.
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return PathKind::Missing;
    why = std::strerror(errno);
    return PathKind::Unknown;
  }
  return S_ISREG(st.st_mode) ? PathKind::Regular : S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

FILE* CreateBeside(const std::string& path, const char* suffix, std::string& temp, std::string& why) {
  temp = path + suffix + "XXXXXX";
  // mkstemp: O_EXCL, mode 0600, never through a link.
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Held for as long as it is open (HeldOpen): the kernel lets go with the
  // last close, or with the process.
  flock(fd, LOCK_EX | LOCK_NB);
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    why = std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
  }
  return file;
}

namespace {

void Stamp(const struct stat& st, FileStamp& stamp) {
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

bool StampOf(const char* path, FileStamp& stamp) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Stamp(st, stamp);
  return true;
}

bool EntryStamp(const std::string& path, FileStamp& stamp, bool& link) {
  struct stat st;
  link = false;
  if (lstat(path.c_str(), &st) != 0) return false;
  link = S_ISLNK(st.st_mode);
  if (!S_ISREG(st.st_mode)) return false;
  Stamp(st, stamp);
  return true;
}

bool HeldOpen(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

bool MoveIntoPlace(const std::string& from, const std::string& to, std::string& why) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}

bool MoveIntoFreePlace(const std::string& from, const std::string& to, bool& taken, std::string& why) {
  taken = false;
  // A second name for the file succeeds only where none is: the name is
  // taken in one step, then the first one dropped.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    taken = true;
    return false;
  }
  // A file system without hard links (FAT, some network ones, the page's):
  // a look, then the rename, which leaves a moment for another copy.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    taken = true;
    return false;
  }
  return MoveIntoPlace(from, to, why);
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

bool CutFile(FILE* file, long long size) {
  // Clears the error flag an earlier failed write leaves on the stream, which would otherwise keep
  // showing in ferror.
  std::clearerr(file);
  const bool cut = ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
  // The seek comes first in the condition so that it runs even when the cut failed.
  return std::fseek(file, 0, SEEK_END) == 0 && cut;
}

// The order matters: fsync covers only what the kernel already has, so the stream's own buffer
// must be flushed to it first.
bool SyncFile(FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

std::string WorkingFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
}

bool EnterFolder(const std::string& folder, std::string& why) {
  if (chdir(folder.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative HOME is treated like an unset one, because its meaning would change with the
  // working folder.
  if (home == nullptr || home[0] != '/') {
    const passwd* pw = getpwuid(getuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  return home != nullptr && home[0] == '/' ? home : "";
}

std::string SettingsHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.config";
}

std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& why) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    why = folder + ": " + std::strerror(errno);
    return false;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return true;
}

bool MakePrivateFolder(const std::string& folder, std::string& why) {
  // mkdir -p, each missing folder 0700 as the XDG rules ask.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    // EEXIST passes for a plain file too; the check after the loop catches that for the last part.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot create " + part + ": " + std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  struct stat st;
  // lstat, unlike stat, does not follow a link standing in the folder's place, so such a link is
  // refused.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = folder + " is not a folder";
    return false;
  }
  // Anyone else who can write there could plant a file or a link for us.
  if (st.st_uid != getuid() || (st.st_mode & 022) != 0) {
    why = "the folder " + folder + " is not private to this user";
    return false;
  }
  return true;
}

namespace {

// The player's or the system's, and nobody else may write to it.
bool Trusted(const struct stat& st) {
  const bool owner = st.st_uid == getuid() || st.st_uid == 0;
  // Group write counts against the file only when the group is not the process's own, so 0775 can
  // pass here though MakePrivateFolder refuses it.
  const bool groupWrites = (st.st_mode & S_IWGRP) != 0 && st.st_gid != getgid();
  return owner && !groupWrites && (st.st_mode & S_IWOTH) == 0;
}

}  // namespace

bool TrustedFolder(const std::string& folder) {
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && Trusted(st);
}

bool TrustedFile(FILE* file) {
  struct stat st;
  // Asks the open descriptor, not a path, so the answer concerns the very file that will be read
  // even if its name is replaced meanwhile.
  return file != nullptr && fstat(fileno(file), &st) == 0 && Trusted(st);
}

}  // namespace os
