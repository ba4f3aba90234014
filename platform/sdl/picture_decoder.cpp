#include "picture_decoder.h"

#include <SDL_image.h>

#include <cstring>
#include <deque>

namespace sdl {

struct DecodeJob {
  SDL_RWops* file = nullptr;
  Decoded result;
  bool done = false;
};

namespace {

// The decoder's state is made once and never destroyed: if the program is
// ended by exit() from another thread (Xlib does that when the display goes
// away), static destructors run while the worker may still wait on the
// condition, and destroying a condition someone waits on never returns.
struct Decoder {
  SDL_mutex* mutex = SDL_CreateMutex();
  SDL_cond* changed = SDL_CreateCond();
  std::deque<std::shared_ptr<DecodeJob>> queue;
  // An SDL thread, not a std::thread: SDL frees the per-thread state it keeps
  // (its error text) only for threads it made itself.
  SDL_Thread* worker = nullptr;
  bool stopping = false;
};

Decoder& decoder() {
  static Decoder* d = new Decoder;
  return *d;
}

struct Lock {
  explicit Lock(SDL_mutex* m) : mutex(m) { SDL_LockMutex(mutex); }
  ~Lock() { SDL_UnlockMutex(mutex); }
  SDL_mutex* mutex;
};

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
  Decoder& d = decoder();
  Lock lock(d.mutex);
  for (;;) {
    while (!d.stopping && d.queue.empty()) SDL_CondWait(d.changed, d.mutex);
    if (d.stopping) return 0;
    const std::shared_ptr<DecodeJob> job = d.queue.front();
    d.queue.pop_front();
    SDL_UnlockMutex(d.mutex);
    Decoded result = DecodeArgb(job->file);
    SDL_LockMutex(d.mutex);
    job->file = nullptr;
    job->result = result;
    job->done = true;
    SDL_CondBroadcast(d.changed);
  }
}

Uint32 BigEndian32(const unsigned char* p) {
  return (Uint32{p[0]} << 24) | (Uint32{p[1]} << 16) | (Uint32{p[2]} << 8) | p[3];
}

// The frame size from a JPEG's start-of-frame segment, walking the segments
// before it. false when there is none.
bool JpegSize(SDL_RWops* f, int& w, int& h) {
  SDL_RWseek(f, 2, RW_SEEK_SET);
  for (;;) {
    unsigned char m[2];
    if (SDL_RWread(f, m, 1, 2) != 2 || m[0] != 0xFF) return false;
    while (m[1] == 0xFF)  // fill bytes
      if (SDL_RWread(f, &m[1], 1, 1) != 1) return false;
    const unsigned marker = m[1];
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
    unsigned char len[2];
    if (SDL_RWread(f, len, 1, 2) != 2) return false;
    const int length = (len[0] << 8) | len[1];
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      unsigned char sof[5];
      if (length < 7 || SDL_RWread(f, sof, 1, 5) != 5) return false;
      h = (sof[1] << 8) | sof[2];
      w = (sof[3] << 8) | sof[4];
      return true;
    }
    if (SDL_RWseek(f, length - 2, RW_SEEK_CUR) < 0) return false;
  }
}

}  // namespace

bool Identify(const char* path, FileId& id) {
  if (!os::StampOf(path, id.stamp)) return false;
  id.path = path;
  return true;
}

std::string CheckPictureHeader(SDL_RWops* file) {
  unsigned char head[24] = {};
  const size_t n = SDL_RWread(file, head, 1, sizeof head);
  int w = -1, h = -1;
  std::string why;
  if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
    if (n < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) {
      why = "truncated PNG header";
    } else {
      const Uint32 pw = BigEndian32(head + 16), ph = BigEndian32(head + 20);
      w = pw > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(pw);
      h = ph > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ph);
    }
  } else if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    if (!JpegSize(file, w, h)) why = "JPEG without a readable frame header";
  } else {
    why = "not a PNG or JPEG picture";
  }
  if (why.empty() && (w > kMaxPictureSide || h > kMaxPictureSide))
    why = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
          std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return why;
}

Decoded DecodeArgb(SDL_RWops* file) {
  Decoded d;
  SDL_Surface* loaded = IMG_Load_RW(file, 1);
  if (loaded == nullptr) {
    d.error = std::string("cannot be decoded: ") + SDL_GetError();
    return d;
  }
  d.normal = ToArgb(loaded);
  SDL_FreeSurface(loaded);
  if (d.normal == nullptr) {
    d = Decoded{};
    d.error = std::string("cannot be converted: ") + SDL_GetError();
  }
  return d;
}

std::shared_ptr<DecodeJob> StartDecode(SDL_RWops* file) {
  auto job = std::make_shared<DecodeJob>();
  job->file = file;
  Decoder& d = decoder();
  {
    Lock lock(d.mutex);
    if (d.worker == nullptr) {
      // Loader set-up is not thread-safe: done here, before the worker runs.
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      d.stopping = false;
      d.worker = SDL_CreateThread(Work, "picture decoder", nullptr);
    }
    if (d.worker != nullptr) {
      d.queue.push_back(job);
      SDL_CondBroadcast(d.changed);
      return job;
    }
  }
  // No thread to be had: decode here rather than wait forever.
  job->result = DecodeArgb(file);
  job->file = nullptr;
  job->done = true;
  return job;
}

Decoded FinishDecode(DecodeJob& job) {
  Decoder& d = decoder();
  Lock lock(d.mutex);
  while (!job.done && d.worker != nullptr) SDL_CondWait(d.changed, d.mutex);
  Decoded result = job.result;
  job.result = Decoded{};
  if (!job.done) {
    // The decoder was stopped before it came to this job.
    if (job.file != nullptr) SDL_RWclose(job.file);
    job.file = nullptr;
    job.done = true;
    result.error = "not decoded: the program is ending";
  }
  return result;
}

void StopDecoder() {
  Decoder& d = decoder();
  SDL_Thread* worker = nullptr;
  {
    Lock lock(d.mutex);
    if (d.worker == nullptr || SDL_ThreadID() == SDL_GetThreadID(d.worker)) return;
    d.stopping = true;
    SDL_CondBroadcast(d.changed);
    worker = d.worker;
  }
  SDL_WaitThread(worker, nullptr);
  Lock lock(d.mutex);
  d.worker = nullptr;
  d.stopping = false;
  for (auto& job : d.queue) {
    if (job->file != nullptr) SDL_RWclose(job->file);
    job->file = nullptr;
    job->done = true;
    job->result.error = "not decoded: the program is ending";
  }
  d.queue.clear();
  SDL_CondBroadcast(d.changed);
}

void InvertColours(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] ^= 0x00FFFFFFu;
  }
}

}  // namespace sdl
