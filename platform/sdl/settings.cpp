#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "files.h"
#include "platform/platform.h"

namespace sdl {
namespace {

constexpr size_t kMaxFile = 4096;  // a settings file is a few lines

bool ParseInt(const std::string& text, int lo, int hi, int& value) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::atoi(text.c_str());
  return value >= lo && value <= hi;
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + kProgramName + "/settings";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.config/" + kProgramName + "/settings";
}

Settings LoadSettings(const std::string& path, std::string& why) {
  Settings s;
  why.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) why = path + ": " + std::strerror(errno) + "; using the defaults";
    return s;
  }
  struct stat st;
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxFile)) {
    why = path + ": not a settings file; using the defaults";
  } else {
    char buf[kMaxFile + 1];
    const ssize_t n = read(fd, buf, kMaxFile);
    if (n < 0) why = path + ": " + std::strerror(errno) + "; using the defaults";
    else text.assign(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (!why.empty()) return s;
  if (!text.empty() && text.back() != '\n') {
    why = path + ": cut short; using the defaults";
    return s;
  }
  Settings read;
  size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string l = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (l.empty() || l[0] == '#') continue;
    const size_t eq = l.find('=');
    const std::string name = l.substr(0, eq), value = eq == std::string::npos ? "" : l.substr(eq + 1);
    int v = 0;
    bool ok = eq != std::string::npos;
    if (ok && name == "volume") {
      ok = ParseInt(value, 0, 100, v) && v % 10 == 0;
      read.volume = v;
    } else if (ok && name == "muted") {
      ok = ParseInt(value, 0, 1, v);
      read.muted = v == 1;
    } else if (ok && name == "scale") {
      ok = ParseInt(value, 0, kMaxScale, v);
      read.scale = v;
    } else if (ok && name == "fullscreen") {
      ok = ParseInt(value, 0, 1, v);
      read.fullscreen = v == 1;
    } else {
      ok = false;
    }
    if (!ok) {
      why = path + ": line " + std::to_string(line) + " makes no sense; using the defaults";
      return s;
    }
  }
  return read;
}

bool SaveSettings(const std::string& path, const Settings& s, std::string& why) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    why = "no folder for the settings";
    return false;
  }
  // The folder and its parent (~/.config) may not exist yet.
  const std::string folder = path.substr(0, slash);
  const size_t up = folder.rfind('/');
  if (up != std::string::npos && up > 0) mkdir(folder.substr(0, up).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# " << kProgramName << " settings\nvolume=" << s.volume << "\nmuted=" << (s.muted ? 1 : 0)
        << "\nscale=" << s.scale << "\nfullscreen=" << (s.fullscreen ? 1 : 0) << "\n";
    out.flush();
    if (!out) {
      why = temp + ": " + std::strerror(errno);
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    why = path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

namespace {

Settings current;
std::string currentPath;

}  // namespace

Settings& PlayerSettings() { return current; }

void LoadPlayerSettings() {
  currentPath = SettingsPath();
  std::string why;
  if (!currentPath.empty()) current = LoadSettings(currentPath, why);
  if (!why.empty()) Say(why);
}

void KeepPlayerSettings(const char* what) {
  std::string why;
  if (!currentPath.empty() && !SaveSettings(currentPath, current, why)) Say(std::string("cannot keep ") + what + ": " + why);
}

}  // namespace sdl
