/*
 * Walks an Ogg file page by page, reading the headers and skipping the bodies, and refuses it once
 * too many pages begin a stream; a failed seek or short read ends the walk and accepts the file.
 */
#include "ogg_pages.h"

#include <cstring>

namespace sdl {

std::string CheckOggStreams(SDL_RWops* file) {
  constexpr unsigned char kBeginsStream = 0x02;
  int streams = 0;
  unsigned char head[27 + 255];
  Sint64 at = 0;
  for (;;) {
    if (SDL_RWseek(file, at, RW_SEEK_SET) < 0) break;
    const size_t n = SDL_RWread(file, head, 1, 27);
    if (n < 27) break;
    if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) {
      // Out of step: on to the next "OggS" after this place.
      unsigned char buf[4096];
      Sint64 from = at + 1;
      bool found = false;
      while (!found) {
        if (SDL_RWseek(file, from, RW_SEEK_SET) < 0) break;
        const size_t got = SDL_RWread(file, buf, 1, sizeof buf);
        if (got < 4) break;
        for (size_t i = 0; i + 4 <= got && !found; ++i)
          if (std::memcmp(buf + i, "OggS", 4) == 0) {
            at = from + static_cast<Sint64>(i);
            found = true;
          }
        // Steps back three bytes, so that an "OggS" split between two reads is found: 4096 bytes
        // read advance it by 4093.
        from += static_cast<Sint64>(got) - 3;
      }
      if (!found) break;
      continue;
    }
    const int segments = head[26];
    if (SDL_RWread(file, head + 27, 1, segments) != static_cast<size_t>(segments)) break;
    Sint64 body = 0;
    for (int i = 0; i < segments; ++i) body += head[27 + i];
    if ((head[5] & kBeginsStream) != 0 && ++streams > kMaxOggStreams) {
      SDL_RWseek(file, 0, RW_SEEK_SET);
      return "chains more than " + std::to_string(kMaxOggStreams) + " streams; not played";
    }
    // Header, segment table, then body: two segments of 255 and 10 bytes make 27 + 2 + 265 = 294
    // bytes to the next page.
    at += 27 + segments + body;
  }
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return "";
}

}  // namespace sdl
