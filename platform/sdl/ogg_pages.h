// A look over an Ogg file's pages before it is decoded: the decoder finds
// every chained stream when it opens a file, and a small file can chain
// thousands of them.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// More chained streams than any of the game's sounds has.
constexpr int kMaxOggStreams = 16;

// "" when the file chains at most kMaxOggStreams streams, else the reason.
// Pages are followed by their lengths; where they lose step the walk looks
// for the next page as the decoder would. Rewinds the stream.
std::string CheckOggStreams(SDL_RWops* file);

}  // namespace sdl
