#include "checker.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace scores {
namespace {

// As many checks at once as there are cores this process may run on (its
// affinity, which a container or taskset narrows): more only wait for them.
unsigned Cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

class Slots {
 public:
  Slots() : free_(Cores()) {}
  void Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0; });
    --free_;
  }
  void Give() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned free_;
};
Slots slots;

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

Checked Refused(const std::string& why) {
  Checked c;
  c.problem = why;
  return c;
}

// The line the child told, read as the check's report.
Checked Read(const std::string& line) {
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  const auto is = [&](const char* key, nlohmann::json::value_t type) {
    return j.contains(key) && (j[key].type() == type ||
                               (type == nlohmann::json::value_t::number_integer &&
                                j[key].type() == nlohmann::json::value_t::number_unsigned));
  };
  using T = nlohmann::json::value_t;
  if (!j.is_object() || !is("followed", T::boolean) || !is("fair", T::boolean) || !is("score", T::number_integer) ||
      !is("level", T::number_integer) || !is("frames", T::number_integer) || !is("kind", T::string))
    return Refused("the check told nothing it could read");
  Checked c;
  c.ran = true;
  c.followed = j["followed"].get<bool>();
  c.fair = j["fair"].get<bool>();
  c.score = j["score"].get<int>();
  c.level = j["level"].get<int>();
  c.frames = j["frames"].get<long long>();
  c.kind = j["kind"].get<std::string>();
  if (j.contains("day") && j["day"].is_string()) c.day = j["day"].get<std::string>();
  if (j.contains("problem") && j["problem"].is_string()) c.problem = j["problem"].get<std::string>();
  return c;
}

}  // namespace

bool Checker::Open(const std::string& program, const CheckLimits& limits, std::string& why) {
  program_ = program;
  limits_ = limits;
  if (access(program.c_str(), X_OK) == 0) return true;
  why = program + ": " + std::strerror(errno);
  return false;
}

Checked Checker::Check(const std::string& recording) {
  slots.Take();
  struct Release {
    ~Release() { slots.Give(); }
  } release;
  // The recording in a file of memory only, the child's descriptor 3: a
  // service killed in the middle leaves no file behind. Its path has no
  // working file's mark, so a torn last line reads as a file cut short.
  const int file = memfd_create("kururira-recording", MFD_CLOEXEC);
  if (file < 0) return Refused(std::string("cannot hand the recording over: ") + std::strerror(errno));
  struct Close {
    int fd;
    ~Close() { close(fd); }
  } closeFile{file};
  if (!WriteAll(file, recording)) return Refused(std::string("cannot hand the recording over: ") + std::strerror(errno));
  static const char kPath[] = "/dev/fd/3";

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return Refused(std::string("cannot start the check: ") + std::strerror(errno));
  // Everything the child needs, made before the fork: after it, in a
  // process of many threads, only calls safe in a signal handler.
  const char* argv[] = {program_.c_str(), "--check", kPath, nullptr};
  const char* envp[] = {"LC_ALL=C", "PATH=/usr/bin:/bin", nullptr};
  const rlimit cpu{static_cast<rlim_t>(limits_.cpuSeconds), static_cast<rlim_t>(limits_.cpuSeconds)};
  const rlimit memory{static_cast<rlim_t>(limits_.memoryBytes), static_cast<rlim_t>(limits_.memoryBytes)};
  const rlimit nothing{0, 0};
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return Refused(std::string("cannot start the check: ") + std::strerror(errno));
  }
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(pipeFds[1], 1);
    dup2(null, 2);
    if (file == 3) fcntl(3, F_SETFD, 0);
    else dup2(file, 3);  // a copy without the close-on-exec
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_FSIZE, &nothing);
    setrlimit(RLIMIT_CORE, &nothing);
    execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
    _exit(127);
  }
  close(pipeFds[1]);
  // One line, within the wall-clock limit; more than a line is no report.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
    if (line.size() > 64 * 1024) break;
  }
  close(pipeFds[0]);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) return Refused("the check took longer than " + std::to_string(limits_.wallSeconds) + " s");
  if (WIFSIGNALED(status))
    return Refused(WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL
                       ? "the check took more than " + std::to_string(limits_.cpuSeconds) + " s of processor time"
                       : "the check stopped (signal " + std::to_string(WTERMSIG(status)) + ")");
  const size_t end = line.find('\n');
  if (end == std::string::npos || end + 1 != line.size()) return Refused("the check told nothing it could read");
  Checked c = Read(line.substr(0, end));
  // The file is the sender's recording, not a path of this machine's.
  const std::string path = kPath;
  for (size_t at; (at = c.problem.find(path)) != std::string::npos;) c.problem.replace(at, path.size(), "the recording");
  return c;
}

}  // namespace scores
