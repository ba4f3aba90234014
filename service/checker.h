// A recording checked by the game itself: the headless program's --check,
// run in a child process with limits, so that nothing in a recording can
// reach the service's own memory or time.
#pragma once

#include <optional>
#include <string>

namespace scores {

struct CheckLimits {
  int cpuSeconds = 10;               // RLIMIT_CPU of the child
  long long memoryBytes = 1LL << 30;  // RLIMIT_AS of the child
  int wallSeconds = 20;              // killed after this, whatever it does
};

struct Checked {
  bool ran = false;  // the child ran and told a line
  bool followed = false, fair = false;
  int score = 0, level = 0;
  long long frames = 0;
  std::string kind;
  std::optional<std::string> day;
  std::string problem;  // the game's own reason, or why the check could not run
};

class Checker {
 public:
  // `program`: the headless game; false with why when it cannot be run.
  bool Open(const std::string& program, const CheckLimits& limits, std::string& why);
  Checked Check(const std::string& recording);

 private:
  std::string program_;
  CheckLimits limits_;
};

}  // namespace scores
