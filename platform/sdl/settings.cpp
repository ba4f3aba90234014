/*
 * Keeps the player's settings in memory and in a small text file of name=value lines. Loading
 * starts from the defaults and lets each line that parses replace one of them, so a damaged line
 * costs only its own setting. Saving writes the whole text to a temporary file beside the target
 * and then moves it into place. The rest of the program changes the one shared record by reference
 * and then asks for it to be kept; until the load has set the path, such a request writes nothing.
 */
#include "settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "platform/journal/table.h"
#include "platform/os/os.h"
#include "platform/platform.h"

namespace sdl {
namespace {

constexpr size_t kMaxFile = 4096;  // a settings file is a few lines

// The help_seen line: the kinds of device by name, comma-separated.
constexpr struct {
  // Must not be 0: ParseDevices takes 0 to mean that no name matched.
  unsigned bit;
  const char* name;
} kDeviceNames[] = {{kHelpKeys, "keys"}, {kHelpPad, "pad"}, {kHelpTouch, "touch"}};

// An empty text is valid and means no device, which is what DeviceList writes for 0. A trailing
// comma passes, but an empty name between two commas is refused. After a refusal seen may hold
// some of the bits, so the caller parses into a local.
bool ParseDevices(const std::string& text, unsigned& seen) {
  seen = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(at, end - at);
    unsigned bit = 0;
    for (const auto& d : kDeviceNames)
      if (name == d.name) bit = d.bit;
    if (bit == 0) return false;
    seen |= bit;
    at = end + 1;
  }
  return true;
}

std::string DeviceList(unsigned seen) {
  std::string list;
  for (const auto& d : kDeviceNames)
    if (seen & d.bit) list += (list.empty() ? "" : ",") + std::string(d.name);
  return list;
}

// Digits only, so no sign or space gets through, and at most four of them, so atoi cannot
// overflow. "0050" gives 50. The value is set even when the range check then fails.
bool ParseInt(const std::string& text, int lo, int hi, int& value) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::atoi(text.c_str());
  return value >= lo && value <= hi;
}

}  // namespace

std::string SettingsFolder(std::string& why) {
  why.clear();
  const std::string config = os::SettingsHome();
  if (config.empty()) {
    why = "no home folder";
    return "";
  }
  const std::string folder = os::JoinPath(config, kProgramName);
  return os::MakePrivateFolder(folder, why) ? folder : "";
}

std::string SettingsPath() {
  std::string why;
  const std::string folder = SettingsFolder(why);
  return folder.empty() ? "" : os::JoinPath(folder, "settings");
}

Settings LoadSettings(const std::string& path, std::string& why) {
  Settings s;
  why.clear();
  std::string problem;
  FILE* file = os::OpenRegularFile(path.c_str(), problem);
  if (file == nullptr) {
    std::string ignored;
    // No file at all is normal before the first save, so it leaves why empty and nothing is
    // reported.
    if (os::KindOf(path, ignored) != os::PathKind::Missing) why = path + ": " + problem + "; using the defaults";
    return s;
  }
  // The extra byte tells a full file from one too long: 4096 bytes are accepted, while a longer
  // file fills all 4097 and is refused.
  char buf[kMaxFile + 1];
  const size_t n = std::fread(buf, 1, sizeof buf, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) why = path + ": cannot be read; using the defaults";
  else if (n > kMaxFile) why = path + ": not a settings file; using the defaults";
  if (!why.empty()) return s;
  const std::string text(buf, n);
  // Each good line counts; a bad one (or a last line cut short) is skipped,
  // its setting left at the default, and the first one named.
  size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();  // saved by a Windows editor
    ++line;
    // A cut line can still look valid: "volume=100" broken off after "volume=10" would load as 10.
    // Only the newline proves a line whole.
    if (end == std::string::npos) {
      if (why.empty()) why = path + ": line " + std::to_string(line) + " is cut short; using the defaults for it";
      break;
    }
    if (l.empty() || l[0] == '#') continue;
    const size_t eq = l.find('=');
    const std::string name = l.substr(0, eq), value = eq == std::string::npos ? "" : l.substr(eq + 1);
    int v = 0;
    bool ok = eq != std::string::npos;
    if (ok && name == "volume") {
      // Volume moves in steps of ten, so 50 is taken and 55 refused.
      ok = ParseInt(value, 0, 100, v) && v % 10 == 0;
      if (ok) s.volume = v;
    } else if (ok && name == "muted") {
      ok = ParseInt(value, 0, 1, v);
      if (ok) s.muted = v == 1;
    } else if (ok && name == "scale") {
      ok = ParseInt(value, 0, kMaxWindowScale, v);
      if (ok) s.scale = v;
    } else if (ok && name == "fullscreen") {
      ok = ParseInt(value, 0, 1, v);
      if (ok) s.fullscreen = v == 1;
    } else if (ok && name == "keep_replays") {
      ok = ParseInt(value, 0, 1, v);
      if (ok) s.keepReplays = v == 1;
    } else if (ok && (name == "table_server" || name == "table_name" || name == "table_token")) {
      ok = name == "table_server" ? journal::IsTableAddress(value)
           : name == "table_name" ? journal::IsTableName(value)
                                  : journal::IsTableToken(value);
      // The conditional picks the string itself, not a copy, so the assignment lands in the
      // matching setting.
      if (ok) (name == "table_server" ? s.tableServer : name == "table_name" ? s.tableName : s.tableToken) = value;
    } else if (ok && name == "help_seen") {
      unsigned seen = 0;
      ok = ParseDevices(value, seen);
      if (ok) s.helpSeen = seen;
    } else {
      ok = false;
    }
    if (!ok && why.empty())
      why = path + ": line " + std::to_string(line) + " makes no sense; using the defaults for it";
  }
  return s;
}

bool SaveSettings(const std::string& path, const Settings& s, std::string& why) {
  const std::string folder = os::ParentFolder(path);
  if (!os::IsAbsolutePath(folder)) {
    why = "no folder for the settings";
    return false;
  }
  if (!os::MakePrivateFolder(folder, why)) return false;
  // A new file of our own, created exclusively: nothing planted at a fixed
  // name (a FIFO, a link to another file) is opened or followed.
  std::string temp;
  FILE* file = os::CreateBeside(path, ".", temp, why);
  if (file == nullptr) {
    why = folder + ": " + why;
    return false;
  }
  // The last line needs its newline too, or LoadSettings would drop it as cut short.
  const std::string text = std::string("# ") + kProgramName + " settings\nvolume=" + std::to_string(s.volume) +
                           "\nmuted=" + (s.muted ? "1" : "0") + "\nscale=" + std::to_string(s.scale) +
                           "\nfullscreen=" + (s.fullscreen ? "1" : "0") + "\nhelp_seen=" + DeviceList(s.helpSeen) +
                           "\nkeep_replays=" + (s.keepReplays ? "1" : "0") + "\n" +
                           (s.tableServer.empty() ? "" : "table_server=" + s.tableServer + "\n") +
                           (s.tableName.empty() ? "" : "table_name=" + s.tableName + "\n") +
                           (s.tableToken.empty() ? "" : "table_token=" + s.tableToken + "\n");
  const bool written = std::fputs(text.c_str(), file) >= 0;
  // The close comes first in the test so that it also runs after a failed write. Its result
  // matters because buffered text may reach the disk only then, and a full disk shows up here.
  if (std::fclose(file) != 0 || !written) {
    why = temp + ": " + std::strerror(errno);
    os::RemoveFile(temp);
    return false;
  }
  std::string problem;
  if (!os::MoveIntoPlace(temp, path, problem)) {
    why = path + ": " + problem;
    os::RemoveFile(temp);
    return false;
  }
  return true;
}

namespace {

Settings current;
std::string currentPath;
bool keep = true;

}  // namespace

Settings& PlayerSettings() { return current; }

void LoadPlayerSettings() {
  std::string why;
  const std::string folder = SettingsFolder(why);
  // Built here rather than with SettingsPath, which discards the reason that the message below
  // needs.
  currentPath = folder.empty() ? "" : os::JoinPath(folder, "settings");
  if (currentPath.empty()) {
    Say("settings will not be kept: " + why);
    current = Settings{};
    return;
  }
  current = LoadSettings(currentPath, why);
  if (!why.empty()) Say(why);
}

void KeepNoSettings() { keep = false; }

// The whole file is written anew from the record, so comments or unknown lines added by hand do
// not survive. The words in what complete the message, as in "cannot keep the window scale: ...".
void KeepPlayerSettings(const char* what) {
  std::string why;
  if (keep && !currentPath.empty() && !SaveSettings(currentPath, current, why)) Say(std::string("cannot keep ") + what + ": " + why);
}

}  // namespace sdl
