/*
 * Turns a game's inputs into a text recording and back: a header line, then one line of short
 * tokens per frame. Clock readings and keys are stored as changes from what came before, so Writer
 * and Reader carry the last reading and key state from line to line, and a frame can only be
 * understood after those ahead of it. Recorder gathers a Frame and passes it to Writer when the
 * next one starts. Player has Check read the whole file first, then hands out one frame's values
 * through cursors and keeps the first sign that the game has left the recording.
 */
#include "journal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace journal {
namespace {

// A line longer than this is not a frame of this game: even a frame that
// fills the whole typed-character buffer takes a few kilobytes.
constexpr size_t kMaxLine = 256 * 1024;
// The limit is tested before a character is added, so the 1024th in a frame is accepted and the
// 1025th refused.
constexpr size_t kMaxCharsPerFrame = 1024;

std::string LineError(const std::string& path, int line, const std::string& why) {
  return path + ": line " + std::to_string(line) + ": " + why;
}

// A whole token as a number in [lo, hi]; false for anything else.
bool Number(const char* text, long long lo, long long hi, long long& value) {
  // strtoll would skip leading blanks and accept a plus sign, so the first character is checked by
  // hand: " 5" and "+5" fail here. A lone "-" passes this test but fails below, because strtoll
  // converts nothing and end stays on the minus.
  if (*text == '\0' || (*text != '-' && (*text < '0' || *text > '9'))) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would make a
  // good number look bad.
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= lo && value <= hi;
}

}  // namespace

// FNV-1a over the bytes, starting from the value the caller passes. Feeding one call's result into
// the next hashes several blocks as if they were one, so their order matters.
uint64_t Hash(const void* data, size_t size, uint64_t hash) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

Writer::~Writer() { Close(); }

// Close runs first, or the stream held here would leak. The source is left with a null file_, so
// its destructor closes nothing and the stream has one owner.
Writer& Writer::operator=(Writer&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, nullptr);
    lastClock_ = other.lastClock_;
    lastKeys_ = other.lastKeys_;
  }
  return *this;
}

// Mode "w" empties an existing file at once. The version must be one word of 1 to 63 characters,
// since Reader::Open refuses a header that holds anything else.
bool Writer::Open(const std::string& path, const std::string& gameVersion, std::string& error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::fprintf(file_, "%s %d %s\n", kMagic, kFormatVersion, gameVersion.c_str());
  // fprintf may only fill the buffer; the flush makes a full disk show up here, before any frame
  // is recorded. The message is built before Close, which could change errno.
  if (std::fflush(file_) != 0) {
    error = path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  // Reader::Open starts from the same point, clock 0 and no key down. The first frame's
  // differences count from there, so the two must stay alike.
  lastClock_ = 0;
  lastKeys_.reset();
  return true;
}

// With the last reading at 990, a frame with readings 1000 and 1016 and key 65 newly down becomes
// "t10,16 +65". A frame in which nothing happened is an empty line, which Reader still counts as a
// frame.
bool Writer::Write(const Frame& f) {
  if (file_ == nullptr) return false;
  std::string line;
  auto token = [&line](const std::string& t) {
    if (!line.empty()) line += ' ';
    line += t;
  };
  if (!f.clock.empty()) {
    std::string t = "t";
    for (size_t i = 0; i < f.clock.size(); ++i) {
      t += (i == 0 ? "" : ",") + std::to_string(static_cast<long long>(f.clock[i]) - lastClock_);
      // Moved on inside the loop, so the second reading is measured from the first, and the next
      // frame's from the last one here.
      lastClock_ = f.clock[i];
    }
    token(t);
  }
  // Only changes are written: a key held for many frames gives one "+" token when it goes down and
  // one "-" when it comes up.
  for (int k = 0; k < 256; ++k)
    if (f.keys[k] != lastKeys_[k]) token((f.keys[k] ? "+" : "-") + std::to_string(k));
  lastKeys_ = f.keys;
  for (int c : f.chars) token("c" + std::to_string(c));
  for (unsigned s : f.seeds) token("s" + std::to_string(s));
  for (int r : f.draws) token("r" + std::to_string(r));
  for (bool a : f.answers) token(a ? "y" : "n");
  if (f.closed) token("x");
  if (f.digest) {
    char hex[20];
    // Padded with zeros because Reader accepts exactly 16 digits. With the "#" and the final null
    // that is 18 bytes, within the 20 of the buffer.
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(*f.digest));
    token(hex);
  }
  line += '\n';
  // Flushed for every frame, so that if the game dies, the lines already written have left the
  // process.
  return std::fputs(line.c_str(), file_) >= 0 && std::fflush(file_) == 0;
}

// False means the last buffered data could not be written. The stream is gone even then, so file_
// is cleared either way and a second call does nothing and returns true.
bool Writer::Close() {
  if (file_ == nullptr) return true;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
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
    gameVersion_ = std::move(other.gameVersion_);
    line_ = other.line_;
    lastClock_ = other.lastClock_;
    keys_ = other.keys_;
  }
  return *this;
}

// Joins pieces of up to 4095 characters until a newline arrives. A clean end of file returns false
// and leaves error as it was, which is why Next clears it first. line_ counts finished lines only,
// so messages about the line being read use line_ + 1.
bool Reader::ReadLine(std::string& line, std::string& error) {
  line.clear();
  char buf[4096];
  while (std::fgets(buf, sizeof buf, file_) != nullptr) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      ++line_;
      return true;
    }
    if (line.size() > kMaxLine) {
      error = LineError(path_, line_ + 1, "line longer than " + std::to_string(kMaxLine) + " bytes");
      return false;
    }
  }
  if (std::ferror(file_)) {
    error = path_ + ": " + std::strerror(errno);
  } else if (!line.empty()) {
    // A last line without its newline is refused even if its tokens would parse: "t16" cut to "t1"
    // is still a valid token with the wrong time.
    error = LineError(path_, line_ + 1, "cut short (the file is truncated)");
  }
  return false;
}

bool Reader::Open(const std::string& path, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return Open(file, path, error);
}

// Takes ownership of the stream, also when the header is refused; it is then closed by the
// destructor or by the next Open. path_ is set before ReadLine, whose messages use it.
bool Reader::Open(FILE* file, const std::string& path, std::string& error) {
  if (file_ != nullptr) std::fclose(file_);
  path_ = path;
  file_ = file;
  line_ = 0;
  std::string header;
  if (!ReadLine(header, error)) {
    if (error.empty()) error = path + ": empty, not a replay";
    return false;
  }
  char magic[32] = {}, version[64] = {};
  int format = 0;
  char extra = 0;
  // Exactly three conversions must succeed. The fourth catches leftovers: another word, or the
  // 64th character of a long version, makes the count 4 and the header is refused. The widths
  // leave room for the final null in both arrays.
  if (header.size() > 128 || std::sscanf(header.c_str(), "%31s %d %63s %c", magic, &format, version, &extra) != 3 ||
      std::strcmp(magic, kMagic) != 0) {
    error = LineError(path, 1, "not a replay of this game");
    return false;
  }
  if (format > kFormatVersion) {
    error = LineError(path, 1, "made by a newer version of the game (replay format " + std::to_string(format) +
                                   ", this one reads " + std::to_string(kFormatVersion) + ")");
    return false;
  }
  if (format < 1) {
    error = LineError(path, 1, "unknown replay format " + std::to_string(format));
    return false;
  }
  gameVersion_ = version;
  lastClock_ = 0;
  keys_.reset();
  return true;
}

// The frame is reset only once a line has been read, so at the end of the file the caller keeps
// the previous one. After a bad line the frame may be half filled and the clock and keys partly
// moved on, so reading cannot sensibly continue.
bool Reader::Next(Frame& f, std::string& error) {
  error.clear();
  std::string line;
  if (file_ == nullptr || !ReadLine(line, error)) return false;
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
      error = LineError(path_, line_, std::string(what) + " '" + token + "'");
      return false;
    };
    switch (kind) {
      case 't': {
        if (!f.clock.empty()) return bad("a second clock token");
        std::string list = rest;
        size_t p = 0;
        // Running while p <= size gives an empty piece for a bare "t" and after the comma in
        // "t5,", and Number refuses both. Differences below 0 are refused too, so the readings
        // never run backwards.
        do {
          size_t comma = list.find(',', p);
          if (comma == std::string::npos) comma = list.size();
          if (!Number(list.substr(p, comma - p).c_str(), 0, INT_MAX, v)) return bad("bad clock reading");
          lastClock_ += v;
          // Each difference can be in range while their sum is not, so the sum needs its own
          // check.
          if (lastClock_ > INT_MAX) return bad("clock beyond its range in");
          f.clock.push_back(static_cast<int>(lastClock_));
          p = comma + 1;
        } while (p <= list.size());
        break;
      }
      case '+':
      case '-':
        if (!Number(rest, 0, 255, v)) return bad("bad key code");
        // Writer stores changes only, so a second "+65" with no "-65" between them means the line
        // does not fit those before it.
        if (keys_[v] == (kind == '+')) return bad("key already in that state");
        keys_[v] = kind == '+';
        break;
      case 'c':
        if (!Number(rest, 1, 0x10FFFF, v)) return bad("bad typed character");
        if (f.chars.size() == kMaxCharsPerFrame) return bad("more typed characters than the buffer holds at");
        f.chars.push_back(static_cast<int>(v));
        break;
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
        // Sixteen hex digits fill 64 bits exactly, so strtoull cannot overflow and errno need not
        // be looked at.
        if (std::strlen(rest) != 16 || f.digest) return bad("bad state digest");
        char* endp = nullptr;
        const unsigned long long d = std::strtoull(rest, &endp, 16);
        // strtoull accepts a sign and would wrap a negative number round to a large one.
        if (*endp != '\0' || rest[0] == '-' || rest[0] == '+') return bad("bad state digest");
        f.digest = d;
        break;
      }
      default: return bad("unknown token");
    }
  }
  // The frame gets the whole key state, not the changes, so a line without key tokens still
  // reports the keys held down.
  f.keys = keys_;
  return true;
}

// The loop stops alike at the end and at a bad line; only error tells them apart. A header with no
// frames is refused as well, and frames counts those read before any problem.
std::string Check(const std::string& path, long long& frames) {
  frames = 0;
  Reader reader;
  std::string error;
  if (!reader.Open(path, error)) return error;
  Frame f;
  while (reader.Next(f, error)) ++frames;
  if (error.empty() && frames == 0) error = path + ": no frames";
  return error;
}

// ---------------------------------------------------------------------------
// Recorder
// ---------------------------------------------------------------------------

bool Recorder::Start(const std::string& path, const std::string& gameVersion, std::string& error) {
  frame_ = Frame{};
  frames_ = 0;
  return writer_.Open(path, gameVersion, error);
}

// frames_ is the index of the frame being gathered, starting at 0, and goes up only after that
// frame has been handed to the writer.
void Recorder::NextFrame() {
  if (!Active()) return;
  writer_.Write(frame_);
  frame_ = Frame{};
  ++frames_;
}

void Recorder::Checkpoint(uint64_t digest) {
  // With 60 as the interval, frames 0, 60 and 120 get a digest. A later call in the same frame
  // replaces the earlier value.
  if (Active() && frames_ % kDigestEvery == 0) frame_.digest = digest;
}

// The last frame has no NextFrame after it to write it, so it is written here.
void Recorder::Finish() {
  if (!Active()) return;
  writer_.Write(frame_);
  writer_.Close();
}

// ---------------------------------------------------------------------------
// Player
// ---------------------------------------------------------------------------

bool Player::Start(const std::string& path, std::string& error) {
  // The file is read twice: once in full, so a bad line deep inside is found before play starts,
  // then again to load the first frame, whose values are needed before the first NextFrame.
  long long frames = 0;
  error = Check(path, frames);
  if (!error.empty() || !reader_.Open(path, error) || !reader_.Next(frame_, error)) return false;
  active_ = true;
  ended_ = false;
  checked_ = 0;
  frameNumber_ = 0;
  clock_ = seed_ = draw_ = answer_ = 0;
  problem_.clear();
  return true;
}

// Only the first problem is kept, since later ones tend to follow from it.
void Player::OutOfStep(const std::string& what) {
  if (problem_.empty()) problem_ = "frame " + std::to_string(frameNumber_) + ": " + what;
}

// The leftover check must come before Next, which overwrites frame_. If three draws were recorded
// and two were asked for, draw_ is 2 against 3 and the replay stops.
bool Player::NextFrame() {
  if (!active_ || !problem_.empty()) return false;
  // Whatever the recording holds for a frame, the game must have used up.
  if (clock_ != frame_.clock.size() || draw_ != frame_.draws.size() || seed_ != frame_.seeds.size() ||
      answer_ != frame_.answers.size()) {
    OutOfStep("the game asked for fewer inputs than were recorded");
    return false;
  }
  std::string error;
  if (!reader_.Next(frame_, error)) {
    if (!error.empty()) OutOfStep(error);
    ended_ = true;
    return false;
  }
  ++frameNumber_;
  clock_ = seed_ = draw_ = answer_ = 0;
  // A recorded window close counts as the end, so Finish does not look for further frames.
  ended_ = frame_.closed;
  return !frame_.closed;
}

// The cursor moves only while recorded values remain; past them the caller's fallback is returned
// and the replay is marked as out of step.
int Player::Clock(int fallback) {
  if (clock_ < frame_.clock.size()) return frame_.clock[clock_++];
  OutOfStep("the game read the clock more often than recorded");
  return fallback;
}

unsigned Player::Seed(unsigned fallback) {
  if (seed_ < frame_.seeds.size()) return frame_.seeds[seed_++];
  OutOfStep("the game read the calendar more often than recorded");
  return fallback;
}

int Player::Draw(int fallback) {
  if (draw_ < frame_.draws.size()) return frame_.draws[draw_++];
  OutOfStep("the game drew more random numbers than recorded");
  return fallback;
}

bool Player::Answer() {
  if (answer_ < frame_.answers.size()) return frame_.answers[answer_++];
  OutOfStep("the game asked a question that was not recorded");
  return false;
}

// checked_ counts the comparisons made, whether they match or not.
void Player::Checkpoint(uint64_t digest) {
  if (!frame_.digest) return;
  ++checked_;
  if (*frame_.digest != digest) OutOfStep("the game's state differs from the recording");
}

// Tries to read one more frame: if there is one, the game stopped too soon.
void Player::Finish(bool stoppedByViewer) {
  if (!active_ || stoppedByViewer || ended_ || !problem_.empty()) return;
  Frame next;
  std::string error;
  if (reader_.Next(next, error)) OutOfStep("the game ended before the recording did");
}

}  // namespace journal
