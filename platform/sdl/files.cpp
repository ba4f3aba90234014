#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/platform.h"

namespace sdl {

SDL_RWops* OpenDataFile(const char* path, std::string& why) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never block; the flag only matters for the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    why = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
  if (rw == nullptr) {
    why = SDL_GetError();
    std::fclose(f);
  }
  return rw;
}

size_t ReadHead(SDL_RWops* file, unsigned char* head, size_t size) {
  const size_t n = SDL_RWread(file, head, 1, size);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return n;
}

void Say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
}

void ReportFile(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;  // the game's thread only
  if (!reported.insert(path).second) return;
  Say(path + ": " + why);
}

}  // namespace sdl
