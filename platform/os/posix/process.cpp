// The process on POSIX: its own path, its folder, the instance lock and the
// quit signals.
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/os/os.h"

namespace os {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// A terminal or whatever started the program has the messages.
void KeepMessages() {}

void TuneAllocator() {
  // A fixed threshold: glibc's own rises to the largest block freed so far,
  // so that every picture decoded once holds its size in a pool ever after.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 1);
}

void SleepUntil(std::chrono::steady_clock::time_point at) { std::this_thread::sleep_until(at); }

void YieldAfterPresent() {}

std::string ProgramPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  return buf;
}

void WatchAtOnce(const std::string& kept, std::string& why) {
  // The same program, its descriptors as they are (the lock's close on exec).
  const std::string self = ProgramPath();
  const char* argv[] = {kProgramName, "--replay", kept.c_str(), nullptr};
  if (self.empty()) {
    why = "the program's own path is not known";
    return;
  }
  execv(self.c_str(), const_cast<char* const*>(argv));
  why = std::strerror(errno);
}

LockResult TakeInstanceLock(const std::string& folder, std::string& why) {
  static int lockFd = -1;
  if (lockFd >= 0) return LockResult::Held;  // this process already holds it
  const std::string path = folder + "/" + kProgramName + ".lock";
  // O_NOFOLLOW: a symbolic link planted at the path is refused, not followed.
  lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (lockFd < 0) {
    const int err = errno;
    if (err == EROFS || err == EACCES || err == EPERM || err == ENOSPC || err == EDQUOT) {
      why = std::strerror(err);
      return LockResult::Unwritable;
    }
    if (err == ELOOP)
      why = "the lock file " + path + " is a symbolic link; not followed";
    else if (err == EISDIR)
      why = "the lock file " + path + " is a folder";
    else
      why = "cannot open the lock file " + path + ": " + std::strerror(err);
    return LockResult::Refused;
  }
  struct stat st;
  if (fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode))
    why = "the lock file " + path + " is not a regular file";
  else if (st.st_uid != getuid())
    why = "the lock file " + path + " belongs to another user";
  else if (flock(lockFd, LOCK_EX | LOCK_NB) != 0)
    why = errno == EWOULDBLOCK ? std::string("already running (another copy holds ") + path + ")"
                               : "cannot lock " + path + ": " + std::strerror(errno);
  else
    return LockResult::Held;
  close(lockFd);
  lockFd = -1;
  return LockResult::Refused;
}

namespace {

volatile sig_atomic_t quitSignal = 0;
volatile sig_atomic_t started = 0;

void OnQuitOverdue(int) {
  static const char kMessage[] = "kururira: did not end in time after the quit request; ending at once\n";
  const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)ignored;
  _exit(1);
}

void OnQuitSignal(int sig) {
  // Still starting up: nothing is shown or saved yet, and a start-up that
  // waits on the system (a display, a sound server) would not see the flag.
  if (started == 0) _exit(0);
  if (quitSignal != 0) {
    static const char kMessage[] = "kururira: ending at once\n";
    const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    _exit(1);
  }
  quitSignal = sig;
  alarm(kQuitGraceSeconds);  // OnQuitOverdue, should the program not get to its end
}

}  // namespace

void CatchQuitRequests() {
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnQuitOverdue;
  sigaction(SIGALRM, &sa, nullptr);
}

void MarkStarted(bool on) { started = on ? 1 : 0; }

int QuitRequest() { return quitSignal; }

}  // namespace os
