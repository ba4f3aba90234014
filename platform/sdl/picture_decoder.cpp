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

// Reads a stream a buffer at a time: the walk over a JPEG's entropy-coded
// data looks at every byte.
class ByteReader {
 public:
  explicit ByteReader(SDL_RWops* f) : f_(f) {}
  bool Next(unsigned char& c) {
    if (at_ == size_) {
      size_ = SDL_RWread(f_, buf_, 1, sizeof buf_);
      at_ = 0;
      if (size_ == 0) return false;
    }
    c = buf_[at_++];
    return true;
  }
  bool Skip(long n) {
    const long inBuffer = static_cast<long>(size_ - at_);
    if (n <= inBuffer) {
      at_ += static_cast<size_t>(n);
      return true;
    }
    at_ = size_ = 0;
    return SDL_RWseek(f_, n - inBuffer, RW_SEEK_CUR) >= 0;
  }

 private:
  SDL_RWops* f_;
  unsigned char buf_[16384];
  size_t at_ = 0, size_ = 0;
};

// Walks a JPEG's segments: the frame size from its start-of-frame segment and
// the number of scans (each one a pass over the whole picture, however little
// data it holds). "" or the reason it cannot be decoded; data that ends early
// once the size is known is left to the decoder to judge.
std::string WalkJpeg(SDL_RWops* f, int& w, int& h) {
  static const char kNoFrame[] = "JPEG without a readable frame header";
  SDL_RWseek(f, 2, RW_SEEK_SET);
  ByteReader in(f);
  unsigned char marker = 0;
  const auto nextMarker = [&in, &marker]() {  // after an 0xFF, past fill bytes
    do
      if (!in.Next(marker)) return false;
    while (marker == 0xFF);
    return true;
  };
  const auto segmentFollows = [&in, &nextMarker]() {
    unsigned char c = 0;
    return in.Next(c) && c == 0xFF && nextMarker();
  };
  int scans = 0;
  bool frame = false;
  if (!segmentFollows()) return kNoFrame;
  for (;;) {
    if (marker == 0xD9) return frame ? "" : kNoFrame;
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
      if (!segmentFollows()) return frame ? "" : kNoFrame;
      continue;
    }
    unsigned char len[2];
    if (!in.Next(len[0]) || !in.Next(len[1])) return frame ? "" : kNoFrame;
    const int length = (len[0] << 8) | len[1];
    if (length < 2) return frame ? "JPEG with a damaged segment" : kNoFrame;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof && !frame) {
      unsigned char v[5];
      if (length < 7) return kNoFrame;
      for (auto& b : v)
        if (!in.Next(b)) return kNoFrame;
      h = (v[1] << 8) | v[2];
      w = (v[3] << 8) | v[4];
      frame = true;
      if (!in.Skip(length - 7)) return "";
    } else if (!in.Skip(length - 2)) {
      return frame ? "" : kNoFrame;
    }
    if (marker != 0xDA) {
      if (!segmentFollows()) return frame ? "" : kNoFrame;
      continue;
    }
    if (!frame) return kNoFrame;
    if (++scans > kMaxJpegScans)
      return "JPEG of more than " + std::to_string(kMaxJpegScans) + " scans (each one a pass over the picture)";
    // The scan's data runs to the first marker that is not a stuffed zero or
    // a restart.
    for (;;) {
      unsigned char c = 0;
      if (!in.Next(c)) return "";
      if (c != 0xFF) continue;
      if (!nextMarker()) return "";
      if (marker != 0x00 && (marker < 0xD0 || marker > 0xD7)) break;
    }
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
    why = WalkJpeg(file, w, h);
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
