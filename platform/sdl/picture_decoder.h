// Decoding picture files into 32-bit ARGB surfaces, at once or on a thread
// of its own. Surfaces are plain memory: the renderer is only ever touched by
// the game's thread.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/os/os.h"

namespace sdl {

// Larger pictures are refused before decoding: a small file can claim a
// picture of gigabytes.
constexpr int kMaxPictureSide = 4096;
// A JPEG's scans are passes over the whole picture: a small file can repeat
// one thousands of times. Common encoders write at most a dozen or so.
constexpr int kMaxJpegScans = 100;

// What a file was when it was read: a reload of the same, unchanged file may
// take a released picture back instead of decoding it again.
struct FileId {
  std::string path;
  os::FileStamp stamp;
  bool operator==(const FileId& o) const { return path == o.path && stamp == o.stamp; }
};

// false when the file cannot be read.
bool Identify(const char* path, FileId& id);

// Checks a PNG or JPEG stream's header (for a JPEG, its segments): "" when it
// may be decoded, else the reason (not a picture, too large, header
// unreadable, too many scans). Rewinds the stream. A PNG's data is bounded
// while it is inflated, by the decoder.
std::string CheckPictureHeader(SDL_RWops* file);

// A decoded picture, 32-bit ARGB.
struct Decoded {
  SDL_Surface* normal = nullptr;
  std::string error;  // why there is none
};

// The colour negative in place: RGB inverted, alpha kept. ARGB8888 only.
void InvertColours(SDL_Surface* argb);

// Decodes now and closes the stream. A picture without alpha (JPEG) gets
// pure black as its transparent colour.
Decoded DecodeArgb(SDL_RWops* file);

// Decoding in the background, files in the order asked.
struct DecodeJob;
// Takes the stream, which the decoder closes.
std::shared_ptr<DecodeJob> StartDecode(SDL_RWops* file);
// Waits for the job; the surfaces are the caller's to free.
Decoded FinishDecode(DecodeJob& job);
// Waits for the job in hand, drops the rest and ends the thread. Safe to call
// at any moment, from any thread, any number of times.
void StopDecoder();

}  // namespace sdl
