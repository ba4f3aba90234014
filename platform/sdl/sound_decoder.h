// Short sounds decoded whole into the mixer's format, bounded by what they
// decode to, not by what their headers claim.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// The sample format the decoded sound is converted to.
struct PcmFormat {
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
};

// Decodes a whole Ogg Vorbis file into `target`, piece by piece,
// refusing it as soon as it has given more than 30 s of 48 kHz stereo. Takes the
// stream. nullptr with `why` when it cannot.
Uint8* DecodeWhole(SDL_RWops* file, const PcmFormat& target, Uint32& length, std::string& why);

}  // namespace sdl
