#include "picture_decoder.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace sdl {

struct DecodeJob {
  std::string path;
  SDL_Surface* result = nullptr;
  bool done = false;
};

namespace {

std::mutex mutex;
std::condition_variable changed;
std::deque<std::shared_ptr<DecodeJob>> queue;
// An SDL thread, not a std::thread: SDL frees the per-thread state it keeps
// (its error text) only for threads it made itself.
SDL_Thread* worker = nullptr;
bool stopping = false;

SDL_Surface* ToArgb(SDL_Surface* loaded) {
  const int w = loaded->w, h = loaded->h;
  if (loaded->format->format == SDL_PIXELFORMAT_RGB24) {
    // The JPEG case, written out: SDL's colour-key blit is several times slower.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
      const Uint8* in = static_cast<const Uint8*>(loaded->pixels) + y * loaded->pitch;
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < w; ++x, in += 3) {
        const Uint32 rgb = (Uint32{in[0]} << 16) | (Uint32{in[1]} << 8) | in[2];
        row[x] = rgb == 0 ? 0 : 0xFF000000u | rgb;
      }
    }
    return out;
  }
  // Anything else through SDL; a colour key becomes alpha on the way.
  if (loaded->format->Amask == 0 && loaded->format->palette == nullptr)
    SDL_SetColorKey(loaded, SDL_TRUE, SDL_MapRGB(loaded->format, 0, 0, 0));
  return SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
}

int Work(void*) {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [] { return stopping || !queue.empty(); });
    if (queue.empty()) return 0;  // stopping, and nothing left
    const std::shared_ptr<DecodeJob> job = queue.front();
    queue.pop_front();
    lock.unlock();
    SDL_Surface* result = DecodeArgb(job->path);
    lock.lock();
    job->result = result;
    job->done = true;
    changed.notify_all();
  }
}

}  // namespace

bool Identify(const char* path, FileId& id) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id.path = path;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

bool LooksLikePicture(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  unsigned char head[8] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  const bool png = n == 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  return png || jpeg;
}

SDL_Surface* DecodeArgb(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* argb = ToArgb(loaded);
  SDL_FreeSurface(loaded);
  return argb;
}

std::shared_ptr<DecodeJob> StartDecode(const std::string& path) {
  auto job = std::make_shared<DecodeJob>();
  job->path = path;
  std::lock_guard<std::mutex> lock(mutex);
  if (worker == nullptr) {
    // Loader set-up is not thread-safe: done here, before the worker runs.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    stopping = false;
    worker = SDL_CreateThread(Work, "picture decoder", nullptr);
  }
  if (worker == nullptr) {
    // No thread to be had: decode here rather than wait forever.
    job->result = DecodeArgb(path);
    job->done = true;
    return job;
  }
  queue.push_back(job);
  changed.notify_all();
  return job;
}

SDL_Surface* FinishDecode(DecodeJob& job) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return job.done; });
  SDL_Surface* result = job.result;
  job.result = nullptr;
  return result;
}

void StopDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (worker == nullptr) return;
    stopping = true;
    changed.notify_all();
  }
  SDL_WaitThread(worker, nullptr);
  worker = nullptr;
}

}  // namespace sdl
