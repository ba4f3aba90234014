// The replay file's text format: the writer, which never spoils the file it
// replaces, and the reader, which refuses what is not a frame of this game.
#include "journal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/journal/day.h"
#include "platform/os/os.h"

namespace journal {
namespace {

// A line longer than this is not a frame of this game: even a frame that
// fills the whole typed-character buffer takes a few kilobytes.
constexpr size_t kMaxLine = 256 * 1024;
constexpr size_t kMaxCharsPerFrame = kTypedCharCapacity;

std::string LineError(const std::string& path, int line, const std::string& why) {
  return Printable(path, 4096) + ": line " + std::to_string(line) + ": " + why;
}

// A whole token as a number in [lo, hi]; false for anything else.
// Pointer coordinates are drawing-area pixels.
constexpr long long kMaxPointerAt = 65535;

// The first character is tested by hand because strtoll would skip leading spaces and take a plus
// sign. `value` may be written even when the answer is false, so a caller must not use it then.
bool Number(const char* text, long long lo, long long hi, long long& value) {
  if (*text == '\0' || (*text != '-' && (*text < '0' || *text > '9'))) return false;
  // One way to write each number: the writer never pads with zeros.
  const char* digits = text + (*text == '-' ? 1 : 0);
  // "0" passes, while "007" and "-05" do not.
  if (digits[0] == '0' && digits[1] != '\0') return false;
  // strtoll tells an overflow through errno and does not clear it on success, so an old error
  // would fail a good number.
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= lo && value <= hi;
}

// "<score> <speed level>", the end line's result, and from format 7 the
// figures after them: "<cleared> <longest chain> <largest group> <swaps>".
bool ParseResult(const std::string& text, bool withFigures, Result& result) {
  std::vector<int> n;
  size_t at = 0;
  // `<=` makes a trailing space count: in "120 5 " the last turn starts at 6, the size, and finds
  // an empty token, which Number refuses.
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    long long v = 0;
    if (!Number(text.substr(at, end - at).c_str(), 0, INT_MAX, v)) return false;
    n.push_back(static_cast<int>(v));
    at = end + 1;
  }
  if (n.size() != (withFigures ? 6u : 2u)) return false;
  result = Result{n[0], n[1], std::nullopt};
  if (withFigures) result.figures = GameFigures{n[2], n[3], n[4], n[5]};
  return true;
}

}  // namespace

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
// label. Spaces become '_' because the label is one space-separated token of the game line: "my
// game.rep" gives "my_game.rep". A label put through again comes out the same, which ReadGameLine
// relies on.
std::string SourceLabel(const std::string& path) {
  std::string label = path.substr(path.find_last_of("/\\") + 1);
  for (char& c : label)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  return label.substr(0, 255);
}

std::string FiguresText(const GameFigures& f) {
  return std::to_string(f.cleared) + " panels cleared, longest chain " + std::to_string(f.longestChain) +
         ", largest group " + std::to_string(f.largestGroup) + ", " + std::to_string(f.swaps) + " swaps";
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code
// point, or 0 for a byte that starts none (overlong forms and surrogates
// included): such a byte is shown escaped.
size_t Utf8At(const std::string& text, size_t i, char32_t& point) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  size_t len = 0;
  // The second byte alone has a narrower range after some first bytes: E0 and F0 need a higher
  // start, or the form is overlong, ED stops at 9F before the surrogates, and F4 stops at 8F, the
  // end of Unicode.
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) len = 2, point = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, point = c & 0x0F, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, point = c & 0x07, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
  // `point` may already be set here, so it means something only when the returned length is not 0.
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    // Each further byte adds its low six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    point = (point << 6) | (b & 0x3F);
  }
  return len;
}

// Code points a terminal acts on rather than shows: the C1 controls (0x9B
// starts a command as ESC [ does), the bidirectional controls that reorder
// what follows them, and the line and paragraph separators.
bool TerminalActsOn(char32_t p) {
  return (p >= 0x80 && p <= 0x9F) || p == 0x061C || p == 0x200E || p == 0x200F || (p >= 0x2028 && p <= 0x202E) ||
         (p >= 0x2066 && p <= 0x2069);
}

// Lower case only: the writer takes its digits from here and HexDigit looks them up here, so a
// state has one spelling.
constexpr char kHex[] = "0123456789abcdef";

// Writes the line that ReadGameLine parses, so the two must change together. A day's game is told
// by its day alone and returns before any state is added. At speed 3 with the state bytes 0A FF
// the line is "g speed 3 @0aff".
std::string GameLineText(const GameLine& game) {
  if (game.day) return "g day " + *game.day;
  std::string line = game.speed != 1 ? "g speed " + std::to_string(game.speed) : "g normal";
  if (game.playedOn)
    line = "g on " + std::to_string(game.playedOn->pass) + " " + std::to_string(game.playedOn->ms) + " " +
           SourceLabel(game.playedOn->from);
  if (game.state.empty()) return line;
  line += " @";
  for (unsigned char b : game.state) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
  return line;
}

// strchr also finds the string's closing NUL, so '\0' has to be ruled out or it would count as
// digit 16.
int HexDigit(char c) {
  const char* at = std::strchr(kHex, c);
  return c != '\0' && at != nullptr ? static_cast<int>(at - kHex) : -1;
}

}  // namespace

// The search starts after the last separator, so the mark in a folder's name does not make a
// working file of what lies in it.
bool IsWorkingFile(const std::string& path) {
  return path.find(kUnfinishedMark, path.find_last_of("/\\") + 1) != std::string::npos;
}

// `max` counts bytes of the input, not of the output, which grows with escapes. A UTF-8 sequence
// that begins before the limit is kept whole, even when it runs past it.
std::string Printable(const std::string& text, size_t max) {
  std::string out;
  const size_t n = std::min(text.size(), max);
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t point = 0;
    const size_t sequence = c >= 0x80 ? Utf8At(text, i, point) : 0;
    // Stays empty when a branch below adds to `out` itself, so appending it after the chain then
    // changes nothing.
    char escape[16] = "";
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (sequence == 0) std::snprintf(escape, sizeof escape, "\\x%02X", c);
    else if (TerminalActsOn(point)) std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(point));
    else out.append(text, i, sequence);  // UTF-8 in a path stays readable
    out += escape;
    // A malformed byte moves on by one only, so the byte after it is judged afresh and may start a
    // good sequence.
    i += sequence > 0 ? sequence : 1;
  }
  if (text.size() > max) out += "...";
  return out;
}

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

Writer::~Writer() {
  // Destroyed without Close (an exception, a test): the file stays beside.
  if (file_ != nullptr) std::fclose(file_);
}

// A file still open here is closed without being put in place. The exchange leaves the other
// writer with no file, so its destructor cannot close the one taken over.
Writer& Writer::operator=(Writer&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    written_ = other.written_;
    error_ = std::move(other.error_);
    lastClock_ = other.lastClock_;
    lastKeys_ = other.lastKeys_;
    nameFor_ = std::move(other.nameFor_);
  }
  return *this;
}

// A regular file passes, as Close can replace it. A missing one passes only when its folder
// exists, so that a mistyped folder is told before a game is recorded rather than after.
bool Writer::CheckTarget(const std::string& path, std::string& error) {
  std::string why;
  switch (os::KindOf(path, why)) {
    case os::PathKind::Regular: return true;
    case os::PathKind::Folder: error = Printable(path, 4096) + ": is a folder"; return false;
    case os::PathKind::Other: error = Printable(path, 4096) + ": not a regular file"; return false;
    case os::PathKind::Unknown: error = Printable(path, 4096) + ": " + why; return false;
    case os::PathKind::Missing: break;
  }
  const std::string folder = os::ParentFolder(path);
  if (os::KindOf(folder, why) != os::PathKind::Folder) {
    error = Printable(path, 4096) + ": no folder " + Printable(folder, 4096);
    return false;
  }
  return true;
}

// Starts a recording under a working name beside `path`; what is at `path` stays untouched until
// Close. The naming function is cleared here, so it has to be set after Open to have an effect.
bool Writer::Open(const std::string& path, const std::string& gameVersion, std::string& error, const GameLine& game) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  error_.clear();
  nameFor_ = nullptr;
  if (!CheckTarget(path, error)) return false;
  std::string temp, why;
  file_ = os::CreateBeside(path, ".part-", temp, why);
  if (file_ == nullptr) {
    error = Printable(path, 4096) + ": cannot create a file beside it: " + why;
    return false;
  }
  path_ = path;
  temp_ = temp;
  lastClock_ = 0;
  lastKeys_.reset();
  const std::string header =
      std::string(kMagic) + " " + std::to_string(kFormatVersion) + " " + gameVersion + "\n" + GameLineText(game) + "\n";
  // Flushed at once, so that a folder that cannot be written to shows now. The working file holds
  // no frame yet, so it is removed on failure.
  if (std::fputs(header.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    error = Printable(temp, 4096) + ": " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    os::RemoveFile(temp);
    return false;
  }
  // Counts the bytes of whole lines that reached the file; Fail cuts the file back to this length,
  // so it may grow only after a successful flush.
  written_ = static_cast<long long>(header.size());
  return true;
}

void Writer::Fail(const std::string& why) {
  error_ = why;
  // Back to the last whole line: a torn one would make the file unreadable.
  os::CutFile(file_, written_);
}

// One frame is one line of tokens, and what did not change or happen takes no token. A frame with
// nothing to tell is an empty line, which the reader still counts as a frame.
bool Writer::Write(const Frame& f) {
  if (file_ == nullptr || Failed()) return false;
  std::string line;
  auto token = [&line](const std::string& t) {
    if (!line.empty()) line += ' ';
    line += t;
  };
  if (!f.clock.empty()) {
    std::string t = "t";
    for (size_t i = 0; i < f.clock.size(); ++i) {
      // Readings are written as steps from the one before, across frames too: after 1000, the
      // readings 1016 and 1016 become "t16,0". The reader adds them up again, so both sides must
      // start at 0.
      t += (i == 0 ? "" : ",") + std::to_string(f.clock[i] - lastClock_);
      lastClock_ = f.clock[i];
    }
    token(t);
  }
  // A key is written when it changes, not while it is held: one "+30" and, frames later, one
  // "-30". The reader refuses a token that changes nothing.
  for (int k = 0; k < kKeyStateSize; ++k)
    if (f.keys[k] != lastKeys_[k]) token((f.keys[k] ? "+" : "-") + std::to_string(k));
  lastKeys_ = f.keys;
  for (int c : f.chars) token("c" + std::to_string(c));
  if (!f.pointer.Idle()) {
    const PointerInput& p = f.pointer;
    // The flags add up to one digit: a press still held is 1 + 2 = 3, so "p3,40,60,42,61" began at
    // 40,60 and is now at 42,61.
    token("p" + std::to_string((p.pressed ? 1 : 0) | (p.held ? 2 : 0) | (p.released ? 4 : 0)) + "," +
          std::to_string(p.pressX) + "," +
          std::to_string(p.pressY) + "," + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  for (unsigned s : f.seeds) token("s" + std::to_string(s));
  for (int r : f.draws) token("r" + std::to_string(r));
  for (bool a : f.answers) token(a ? "y" : "n");
  if (f.closed) token("x");
  if (f.digest) {
    char hex[20];
    // Padded to sixteen digits, because the reader refuses a digest of any other length.
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(*f.digest));
    token(hex);
  }
  line += '\n';
  errno = 0;
  // The flush belongs to the test: fwrite may only fill the buffer, and a full disk would then
  // show at a later frame. errno was cleared before, so an old error is not told as the reason.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    Fail(errno != 0 ? std::strerror(errno) : "write failed");
    return false;
  }
  written_ += static_cast<long long>(line.size());
  return true;
}

// Ends the game's lines. A bare "e" marks an end without a result; with one, six numbers follow,
// as in "e 1200 5 90 4 12 33".
bool Writer::WriteEnd(const std::optional<Result>& result) {
  if (file_ == nullptr || Failed()) return false;
  std::string line = "e";
  if (result) {
    line += " " + std::to_string(result->score) + " " + std::to_string(result->speedLevel);
    // The figures come with the result or not at all: the reader asks for both.
    const GameFigures f = result->figures.value_or(GameFigures{});
    // The order is the one ParseResult reads by position; swapped figures would still parse, and
    // be wrong.
    for (const int n : {f.cleared, f.longestChain, f.largestGroup, f.swaps}) line += " " + std::to_string(n);
  }
  line += "\n";
  errno = 0;
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    Fail(errno != 0 ? std::strerror(errno) : "write failed");
    return false;
  }
  written_ += static_cast<long long>(line.size());
  return true;
}

// Syncs, closes and then moves the file to its final name, in that order, so the name is given
// only to a recording written out in full. With no file open it just says whether the writer has
// failed.
bool Writer::Close() {
  if (file_ == nullptr) return !Failed();
  // fsync: a machine that goes down just after must not find an empty file
  // in place of the player's earlier recording.
  errno = 0;
  const bool flushed = os::SyncFile(file_);
  if (!flushed && !Failed()) Fail(std::strerror(errno));
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // Set directly rather than through Fail, which would cut a file that is already closed. An
  // earlier error is kept, being nearer the cause.
  if (!closed && !Failed()) error_ = std::strerror(errno);
  // A recording that stopped part way is an unfinished game's: it keeps its
  // working name, and the file it was to replace stays as it was.
  if (Failed()) return false;
  std::string why;
  // Names are asked for one by one, from attempt 1 to 99, and the file moves only into a free one,
  // so no earlier recording is replaced. `path_` then becomes the name it got.
  if (nameFor_) {
    for (int attempt = 1; attempt <= 99; ++attempt) {
      const std::string to = nameFor_(attempt);
      bool taken = false;
      if (os::MoveIntoFreePlace(temp_, to, taken, why)) {
        path_ = to;
        return true;
      }
      // A failure for any other reason would meet the next name too, so trying on is pointless.
      if (!taken) break;
      why = "every name for it is taken";
    }
    error_ = "cannot put it in place: " + why;
    return false;
  }
  if (!os::MoveIntoPlace(temp_, path_, why)) {
    if (!Failed()) error_ = "cannot put it in place: " + why;
    return false;
  }
  return !Failed();
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

Reader::~Reader() {
  if (file_ != nullptr) std::fclose(file_);
}

Reader& Reader::operator=(Reader&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    format_ = other.format_;
    endMarked_ = other.endMarked_;
    result_ = other.result_;
    game_ = std::move(other.game_);
    line_ = other.line_;
    origin_ = other.origin_;
    bytes_ = other.bytes_;
    lastClock_ = other.lastClock_;
    played_ = other.played_;
    keys_ = other.keys_;
  }
  return *this;
}

// Goes back to a moment marked earlier. Clock and keys come back with the position because lines
// hold only changes: read from there with later values, they would give wrong times and key
// states. The seek comes first, so a failed one leaves the reader's fields as they were.
bool Reader::Return(const Mark& mark) {
  if (file_ == nullptr || origin_ < 0 || std::fseek(file_, static_cast<long>(origin_ + mark.bytes), SEEK_SET) != 0)
    return false;
  bytes_ = mark.bytes;
  line_ = mark.line;
  lastClock_ = mark.lastClock;
  played_ = mark.played;
  keys_ = mark.keys;
  endMarked_ = mark.endMarked;
  result_ = mark.result;
  return true;
}

// False has two meanings: with `error` set the file is bad, and with it empty the file has come to
// its end. Callers have to look at both.
bool Reader::ReadLine(std::string& line, std::string& error) {
  line.clear();
  // Byte by byte, so that every byte counts against the limits: a NUL or
  // anything else a string would hide cannot slip past them.
  for (;;) {
    const int c = std::getc(file_);
    if (c == EOF) break;
    // Counts newlines as well, since the same number is the offset that Return seeks to.
    if (++bytes_ > kMaxFileBytes) {
      error = Printable(path_, 4096) + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not a replay";
      return false;
    }
    if (c == '\n') {
      // `line_` counts finished lines, so an error inside a line names `line_ + 1`, and one found
      // after reading it names `line_`.
      ++line_;
      return true;
    }
    if (c == '\0') {
      error = LineError(path_, line_ + 1, "a NUL byte, not a replay");
      return false;
    }
    if (line.size() == kMaxLine) {
      error = LineError(path_, line_ + 1, "line longer than " + std::to_string(kMaxLine) + " bytes");
      return false;
    }
    line += static_cast<char>(c);
  }
  // The file ended without a newline. A read error is told first; a torn last line is dropped in a
  // working file, which then ends at its last whole line, and is an error in any other.
  if (std::ferror(file_)) {
    error = Printable(path_, 4096) + ": " + std::strerror(errno);
  } else if (!line.empty() && working_) {
    line.clear();  // every line is written whole: this one was never finished
  } else if (!line.empty()) {
    error = LineError(path_, line_ + 1, "cut short (the file is truncated)");
  }
  return false;
}

bool Reader::Open(const std::string& path, std::string& error) {
  std::string why;
  FILE* file = os::OpenRegularFile(path.c_str(), why);
  if (file == nullptr) {
    error = Printable(path, 4096) + ": " + why;
    return false;
  }
  return Open(file, path, error);
}

// Takes over `file`: the reader closes it in its destructor or at the next Open, also when this
// call fails.
bool Reader::Open(FILE* file, const std::string& path, std::string& error) {
  if (file_ != nullptr) std::fclose(file_);
  path_ = path;
  file_ = file;
  line_ = 0;
  bytes_ = 0;
  closedBefore_ = false;
  working_ = IsWorkingFile(path);
  // The replay may start part way into the stream, so positions are counted from here. ftell gives
  // -1 where it cannot tell a position, and Return then refuses.
  origin_ = std::ftell(file);
  std::string header;
  if (!ReadLine(header, error)) {
    if (error.empty()) error = Printable(path, 4096) + ": empty, not a replay";
    return false;
  }
  // "<magic> <format> <version>", each token strict.
  const size_t a = header.find(' '), b = a == std::string::npos ? a : header.find(' ', a + 1);
  const std::string version = b == std::string::npos ? "" : header.substr(b + 1);
  long long format = 0;
  bool printable = !version.empty() && version.size() <= 64;
  // The version is all that follows the second space, so refusing a space here also refuses a
  // fourth token.
  for (char c : version) printable = printable && c > ' ' && c < 0x7F;
  if (b == std::string::npos || header.compare(0, a, kMagic) != 0 || !printable) {
    error = LineError(path, 1, "not a replay of this game");
    return false;
  }
  if (!Number(header.substr(a + 1, b - a - 1).c_str(), 1, INT_MAX, format)) {
    error = LineError(path, 1, "unknown replay format '" + Printable(header.substr(a + 1, b - a - 1)) + "'");
    return false;
  }
  // Tested before anything past the header is read, as a newer format may hold lines this reader
  // would call broken.
  if (format > kFormatVersion) {
    error = LineError(path, 1, "made by a newer version of the game (replay format " + std::to_string(format) +
                                   ", this one reads " + std::to_string(kFormatVersion) + ")");
    return false;
  }
  lastClock_ = 0;
  played_ = PlayTime{};
  keys_.reset();
  format_ = static_cast<int>(format);
  endMarked_ = false;
  result_.reset();
  game_ = GameLine{};
  // Files of earlier formats go straight from the header to the frames; reading a game line would
  // swallow their first frame.
  if (format_ < kFirstGameLineFormat) return true;
  if (!ReadGameLine(error)) return false;
  // The time played before the recording began counts too, so the play time does not start at 0.
  if (game_.playedOn) played_ = PlayTime{game_.playedOn->ms};
  return true;
}

// Reads the file's second line into `game_`. The day form ends the line; the others may carry a
// state, and share the code at the end that reads it.
bool Reader::ReadGameLine(std::string& error) {
  std::string line;
  if (!ReadLine(line, error)) {
    if (error.empty()) error = LineError(path_, 2, "no game line (a format " + std::to_string(format_) + " file has one)");
    return false;
  }
  auto bad = [&](const std::string& why) {
    error = LineError(path_, line_, why + " '" + Printable(line) + "'");
    return false;
  };
  if (line == "g normal") return true;
  const std::string dayMark = "g day ", speedMark = "g speed ", onMark = "g on ";
  // What must stand before the state's digits. The played-on and speed forms below put their own
  // beginning here.
  std::string stateMark = "g normal @";
  if (line.rfind(onMark, 0) == 0) {
    // g on <pass> <ms> <name> @<state>: a game played on, which has a state.
    const size_t a = line.find(' ', onMark.size()), b = a == std::string::npos ? a : line.find(' ', a + 1),
                 c = b == std::string::npos ? b : line.find(' ', b + 1);
    long long pass = 0, ms = 0;
    if (c == std::string::npos || !Number(line.substr(onMark.size(), a - onMark.size()).c_str(), 1, kMaxClock, pass) ||
        !Number(line.substr(a + 1, b - a - 1).c_str(), 0, kMaxClock, ms))
      return bad("a game played on from no moment:");
    const std::string from = line.substr(b + 1, c - b - 1);
    // The name must be one that SourceLabel leaves as it is, which is what the writer puts there:
    // no folders, no odd characters.
    if (from.empty() || from.size() > 255 || SourceLabel(from) != from) return bad("a game played on from no game:");
    game_.playedOn = PlayedOn{from, pass, ms};
    // For "g on 120 45000 a.rep @0aff", `c` is the space after a.rep, so the mark becomes "g on
    // 120 45000 a.rep @".
    stateMark = line.substr(0, c) + " @";
  }
  if (line.rfind(dayMark, 0) == 0) {
    // Any day whose midnight a seed can hold; whether it had come is the check's.
    long long midnight = 0;
    std::string why;
    // UINT_MAX stands in for today: 4294967295 / 86400 is 49710, so 2106-02-07 is the last day
    // taken.
    if (!DayMidnight(line.substr(dayMark.size()), UINT_MAX, midnight, why)) return bad("a day's game of no day (" + why + "):");
    game_.day = line.substr(dayMark.size());
    return true;
  }
  if (line.rfind(speedMark, 0) == 0) {
    // g speed N, or g speed N @<state>: N from 2 on (1 is a normal game's).
    const size_t digits = line.find_first_not_of("0123456789", speedMark.size());
    // When the line ends in digits, `digits` is npos and the huge count makes substr take the
    // rest. The length is tested before stoi, which would throw on an empty or overlong number.
    const std::string number = line.substr(speedMark.size(), digits - speedMark.size());
    if (number.empty() || number.size() > 2 || number[0] == '0' || std::stoi(number) < 2 ||
        std::stoi(number) > kHighestStartSpeed)
      return bad("a game begun at no speed level it can be:");
    game_.speed = std::stoi(number);
    if (digits == std::string::npos) return true;
    stateMark = line.substr(0, digits) + " @";
  }
  if (line.rfind(stateMark, 0) != 0) return bad("not a game line");
  const size_t digits = line.size() - stateMark.size();
  // An odd count would make the loop below read past the last digit. An empty state is refused
  // too, as the writer leaves out the " @" when it has none.
  if (digits == 0 || digits % 2 != 0 || digits / 2 > kMaxStateBytes) return bad("a state that is none:");
  for (size_t i = stateMark.size(); i < line.size(); i += 2) {
    const int high = HexDigit(line[i]), low = HexDigit(line[i + 1]);
    if (high < 0 || low < 0) return bad("a state that is none:");
    game_.state.push_back(static_cast<unsigned char>(high << 4 | low));
  }
  return true;
}

// Gives the next frame, or false at the end and on an error; an empty `error` tells the end. `f`
// is built afresh, while clock and keys carry over from line to line.
bool Reader::Next(Frame& f, std::string& error) {
  error.clear();
  std::string line;
  if (file_ == nullptr || endMarked_ || !ReadLine(line, error)) return false;
  if (line.rfind("e ", 0) == 0 && format_ >= 2 && format_ < kFirstResultFormat) {
    error = LineError(path_, line_,
                      "a game's result in a format " + std::to_string(format_) + " file (results begin with format " +
                          std::to_string(kFirstResultFormat) + ")");
    return false;
  }
  if ((line == "e" && format_ >= 2) || (line.rfind("e ", 0) == 0 && format_ >= kFirstResultFormat)) {
    endMarked_ = true;
    Result result;
    if (line != "e" && !ParseResult(line.substr(2), format_ >= kFirstFiguresFormat, result)) {
      error = LineError(path_, line_, "a game's end that makes no sense: " + Printable(line));
      return false;
    }
    if (line != "e") result_ = result;
    std::string more;
    // Nothing may follow the end. A true answer is a whole further line, and text in `more` is the
    // start of one; a read error leaves its own message in `error`.
    if (ReadLine(more, error) || !more.empty()) {
      error = LineError(path_, line_, "a line after the game's end");
      return false;
    }
    return false;
  }
  f = Frame{};
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    const std::string token = line.substr(at, end - at);
    at = end + 1;
    if (token.empty()) {
      error = LineError(path_, line_, "two spaces in a row");
      return false;
    }
    const char kind = token[0];
    const char* rest = token.c_str() + 1;
    long long v = 0;
    auto bad = [&](const char* what) {
      error = LineError(path_, line_, std::string(what) + " '" + Printable(token) + "'");
      return false;
    };
    switch (kind) {
      case 't': {
        if (!f.clock.empty()) return bad("a second clock token");
        std::string list = rest;
        size_t p = 0;
        // do-while with `<=`, so that a bare "t" and the end of "t5," each give an empty piece,
        // which Number refuses.
        do {
          size_t comma = list.find(',', p);
          if (comma == std::string::npos) comma = list.size();
          if (!Number(list.substr(p, comma - p).c_str(), 0, kMaxClock, v)) return bad("bad clock reading");
          lastClock_ += v;
          // Tested after each step: both terms are within kMaxClock, so the sum is caught just
          // past the limit and cannot grow without bound.
          if (lastClock_ > kMaxClock) return bad("clock beyond its range in");
          f.clock.push_back(lastClock_);
          p = comma + 1;
        } while (p <= list.size());
        break;
      }
      case '+':
      case '-':
        if (!Number(rest, 0, kKeyStateSize - 1, v)) return bad("bad key code");
        // The writer tells changes only, so a second "+30" without a "-30" between means lines
        // were lost or altered.
        if (keys_[v] == (kind == '+')) return bad("key already in that state");
        keys_[v] = kind == '+';
        break;
      case 'c':
        if (!Number(rest, 1, 0x10FFFF, v)) return bad("bad typed character");
        if (f.chars.size() == kMaxCharsPerFrame) return bad("more typed characters than the buffer holds at");
        f.chars.push_back(static_cast<int>(v));
        break;
      case 'p': {
        if (format_ < 2) return bad("a pointer in a format-1 replay, which has none:");
        // flags (1 pressed, 2 held, 4 let go), where the press began, where it is
        long long n[5];
        std::string list = rest;
        size_t p = 0;
        for (int i = 0; i < 5; ++i) {
          // The fifth number takes all that is left, so a sixth one brings a comma into it and
          // fails as a number.
          const size_t comma = i < 4 ? list.find(',', p) : list.size();
          if (comma == std::string::npos || !Number(list.substr(p, comma - p).c_str(), 0, i == 0 ? 7 : kMaxPointerAt, n[i]))
            return bad("bad pointer");
          p = comma + 1;
        }
        if (n[0] == 0 || !f.pointer.Idle()) return bad("bad pointer");
        f.pointer = PointerInput{(n[0] & 1) != 0,         (n[0] & 2) != 0,         static_cast<int>(n[1]),
                                 static_cast<int>(n[2]),  static_cast<int>(n[3]),  static_cast<int>(n[4]),
                                 (n[0] & 4) != 0,          format_ == 2};
        break;
      }
      case 's':
        if (!Number(rest, 0, UINT_MAX, v)) return bad("bad calendar time");
        f.seeds.push_back(static_cast<unsigned>(v));
        break;
      case 'r':
        if (!Number(rest, 0, INT_MAX, v)) return bad("bad random draw");
        f.draws.push_back(static_cast<int>(v));
        break;
      case 'y':
      case 'n':
        if (*rest != '\0') return bad("bad answer");
        f.answers.push_back(kind == 'y');
        break;
      case 'x':
        if (*rest != '\0' || f.closed) return bad("bad window close");
        f.closed = true;
        break;
      case '#': {
        // Sixteen hex digits are 64 bits, so once the length is right strtoull cannot overflow.
        if (std::strlen(rest) != 16 || f.digest) return bad("bad state digest");
        char* endp = nullptr;
        const unsigned long long d = std::strtoull(rest, &endp, 16);
        // A sign has to be refused by name: strtoull accepts one, and would still stop at the end
        // of the text.
        if (*endp != '\0' || rest[0] == '-' || rest[0] == '+') return bad("bad state digest");
        f.digest = d;
        break;
      }
      default: return bad("unknown token");
    }
  }
  f.keys = keys_;
  // Only the frame's first clock reading moves the play time on; further readings in the same
  // frame do not count as play.
  if (!f.clock.empty()) played_.Frame(f.clock.front());
  // The recorder writes the window's close on the game's last frame only.
  if (closedBefore_) {
    error = LineError(path_, line_, "a line after the game's end (the window was closed the frame before)");
    return false;
  }
  closedBefore_ = f.closed;
  return true;
}

// Reads the file to its end without running the game; "" means it is whole. `lastClosed` is
// written once per frame, so a file without frames leaves it as the caller set it.
std::string Check(const std::string& path, long long& frames, bool& unfinished, bool* lastClosed,
                  long long* playedMs) {
  frames = 0;
  unfinished = false;
  Reader reader;
  std::string error;
  if (!reader.Open(path, error)) return error;
  Frame f;
  bool digest = false;  // on the last frame
  while (reader.Next(f, error)) {
    ++frames;
    // Overwritten at each frame, so after the loop it speaks of the last one.
    digest = f.digest.has_value();
    if (lastClosed != nullptr) *lastClosed = f.closed;
  }
  if (playedMs != nullptr) *playedMs = reader.PlayedMs();
  if (!error.empty()) return error;
  if (frames == 0) return Printable(path, 4096) + ": no frames";
  // Format 1 has no end mark, so a cut at a line's end cannot be told there. From format 2 a
  // finished game has both the mark and a digest on its last frame.
  if (reader.Format() < 2 || (reader.EndMarked() && digest)) return "";
  // No end: an unfinished game's working file, or a file cut short.
  if (!reader.EndMarked() && IsWorkingFile(path)) {
    unfinished = true;
    return "";
  }
  // Frames are numbered from 0 here: a file with 120 whole frames is cut short at frame 119.
  return Printable(path, 4096) + ": cut short at frame " + std::to_string(frames - 1) +
         (reader.EndMarked() ? " (its last frame has no state to check)" : " (no end of the game in it)");
}

}  // namespace journal
