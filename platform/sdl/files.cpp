/*
 * Turns a path into an SDL stream, or into nullptr and a reason that callers can pass to
 * ReportFile, which prints through Say.
 */
#include "files.h"

#include <cstdio>
#include <set>

#include "platform/os/os.h"
#include "platform/platform.h"

namespace sdl {

SDL_RWops* OpenDataFile(const char* path, std::string& why) {
  FILE* f = os::OpenRegularFile(path, why);
  if (f == nullptr) return nullptr;
  // Checked on the open file: what is read is what was checked.
  if (!os::TrustedFile(f)) {
    why = "not used: it belongs to another user or others may write to it";
    std::fclose(f);
    return nullptr;
  }
  // SDL_TRUE hands f to the stream, which closes it; if wrapping fails, f is still ours to close.
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
  if (rw == nullptr) {
    why = SDL_GetError();
    std::fclose(f);
  }
  return rw;
}

size_t ReadHead(SDL_RWops* file, unsigned char* head, size_t size) {
  // A short file gives n below `size`, so only the first n bytes of head are filled.
  const size_t n = SDL_RWread(file, head, 1, size);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return n;
}

void Say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
}

void ReportFile(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;  // the game's thread only
  // Keyed by path alone: a second, different reason for the same path is dropped.
  if (!reported.insert(path).second) return;
  Say(path + ": " + why);
}

}  // namespace sdl
