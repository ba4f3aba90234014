// Decoding picture files into 32-bit ARGB surfaces, at once or on a thread
// of its own. Surfaces are plain memory: the renderer is only ever touched by
// the game's thread.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace sdl {

// What a file was when it was read: a reload of the same, unchanged file may
// take a released picture back instead of decoding it again.
struct FileId {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  long long modified = 0;  // ns
  bool operator==(const FileId& o) const {
    return path == o.path && device == o.device && inode == o.inode && size == o.size && modified == o.modified;
  }
};

// false when the file cannot be read.
bool Identify(const char* path, FileId& id);

// The file starts like a PNG or a JPEG.
bool LooksLikePicture(const char* path);

// Decodes now. A picture without alpha (JPEG) gets pure black as its
// transparent colour. nullptr when the file cannot be decoded.
SDL_Surface* DecodeArgb(const std::string& path);

// Decoding in the background, files in the order asked.
struct DecodeJob;
std::shared_ptr<DecodeJob> StartDecode(const std::string& path);
// Waits for the job; the surface (the caller's to free) or nullptr.
SDL_Surface* FinishDecode(DecodeJob& job);
// Waits for every job and ends the thread.
void StopDecoder();

}  // namespace sdl
