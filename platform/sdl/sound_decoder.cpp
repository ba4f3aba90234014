/*
 * Decodes an Ogg Vorbis stream to 16-bit PCM and runs it through an SDL audio stream into the
 * mixer's format. The small callbacks let the Vorbis decoder read from an SDL_RWops. The first
 * problem found fills `why`, which ends the decode loop and skips the conversion's last step,
 * while the clean-up below still runs. The stream is closed on every path, and a returned buffer
 * is the caller's to release with SDL_free.
 */
#include "sound_decoder.h"

#include <cstdio>

#include "mixer_library.h"

namespace sdl {
namespace {

// What a sound decoded whole may hold: 30 s of 48 kHz stereo, the length of
// the game's longest piece. A file whose header claims less but whose data
// goes on is refused once it has decoded this much.
constexpr long long kMaxDecodedBytes = 30LL * 48000 * 2 * 2;

size_t ReadRw(void* to, size_t size, size_t count, void* rw) {
  return SDL_RWread(static_cast<SDL_RWops*>(rw), to, size, count);
}
// SDL_RWseek returns the new position, but the decoder expects 0 for success: a seek to byte 4096
// must come back as 0, not 4096.
int SeekRw(void* rw, ogg_int64_t offset, int whence) {
  const int how = whence == SEEK_SET ? RW_SEEK_SET : whence == SEEK_CUR ? RW_SEEK_CUR : RW_SEEK_END;
  return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, how) < 0 ? -1 : 0;
}
int CloseRw(void* rw) { return SDL_RWclose(static_cast<SDL_RWops*>(rw)); }
long TellRw(void* rw) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw))); }

}  // namespace

Uint8* DecodeWhole(SDL_RWops* file, const PcmFormat& target, Uint32& length, std::string& why) {
  const VorbisLibrary* ov = LoadVorbisLibrary();
  if (ov == nullptr) {
    SDL_RWclose(file);
    why = "cannot be decoded: no Vorbis decoder";
    return nullptr;
  }
  OggVorbis_File vf;
  const ov_callbacks callbacks{ReadRw, SeekRw, CloseRw, TellRw};
  if (ov->OpenCallbacks(file, &vf, nullptr, 0, callbacks) != 0) {
    // A failed open leaves the stream with the caller, so it is closed by hand; after a successful
    // one, Clear does it through CloseRw.
    SDL_RWclose(file);
    why = "cannot be decoded: not an Ogg Vorbis stream";
    return nullptr;
  }
  const vorbis_info* info = ov->Info(&vf, -1);
  SDL_AudioStream* convert = nullptr;
  if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
    why = "cannot be decoded: unusual channels or rate";
  } else {
    convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate), target.format,
                                 static_cast<Uint8>(target.channels), target.freq);
    if (convert == nullptr) why = std::string("cannot be converted: ") + SDL_GetError();
  }
  // Counts bytes before conversion, so the time allowed depends on the source: 5,760,000 bytes are
  // 30 s of 48 kHz stereo but 60 s of 48 kHz mono.
  long long decoded = 0;
  char piece[8192];
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  while (why.empty()) {
    int section = 0;
    // Two-byte signed samples in the machine's byte order, matching the AUDIO_S16SYS input
    // `convert` was made with.
    const long n = ov->Read(&vf, piece, sizeof piece, bigEndian, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: the decoder goes on
    if (n < 0) {
      why = "cannot be decoded: damaged data";
    } else if (section != 0) {
      why = "cannot be decoded: more than one stream chained";
    } else if ((decoded += n) > kMaxDecodedBytes) {
      why = "holds more sound than " + std::to_string(kMaxDecodedBytes) + " bytes decoded (its header says " +
            "it is short); not played";
    } else if (SDL_AudioStreamPut(convert, piece, static_cast<int>(n)) != 0) {
      why = std::string("cannot be converted: ") + SDL_GetError();
    }
  }
  ov->Clear(&vf);  // closes the stream
  Uint8* pcm = nullptr;
  // Without the flush, samples the converter holds back for resampling would be missing from the
  // end.
  if (why.empty() && SDL_AudioStreamFlush(convert) == 0) {
    const int available = SDL_AudioStreamAvailable(convert);
    // Asks for at least one byte, so that a null result can only mean the allocation failed.
    pcm = static_cast<Uint8*>(SDL_malloc(available > 0 ? static_cast<size_t>(available) : 1));
    const int got = pcm != nullptr ? SDL_AudioStreamGet(convert, pcm, available) : -1;
    length = got > 0 ? static_cast<Uint32>(got) : 0;
    if (got < 0 || (got == 0 && decoded > 0)) why = "cannot be converted";
    if (got == 0 && decoded == 0) why = "cannot be decoded: no sound in it";
    if (!why.empty()) {
      SDL_free(pcm);
      pcm = nullptr;
    }
  }
  if (convert != nullptr) SDL_FreeAudioStream(convert);
  return pcm;
}

}  // namespace sdl
