// Sound: short effects decoded to PCM with a few playback buffers each, long
// pieces (the music) streamed from the file.
//
// The audio device is brought up on a thread of its own: finding out that a
// machine has none can take a tenth of a second, which the first frame should
// not wait for. Sounds loaded meanwhile are decoded, and their plays carried
// out, at the first frame after the device is ready; without a device they
// become dead handles that play nothing.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "mixer_library.h"
#include "platform/platform.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

constexpr double kStreamAbove = 3.0;  // seconds; longer sounds are streamed
constexpr int kMaxBuffers = 8;

enum class Audio { Off, Starting, Ready, Failed };

struct Sound {
  bool used = false;
  bool dead = false;  // could not be decoded: plays nothing until deleted
  bool pending = false;  // waits for the device
  bool playPending = false;  // a play was asked for while pending
  PlayMode pendingMode = PlayMode::Once;
  std::string path;
  int buffers = 1;
  Mix_Chunk* chunk = nullptr;  // decoded effect, or
  Mix_Music* music = nullptr;  // streamed piece (one plays at a time)
  std::vector<int> channels;   // reserved mixer channels, used in turn
  size_t next = 0;
};

Audio audio = Audio::Off;
SDL_Thread* opener = nullptr;  // an SDL thread: SDL frees its per-thread state
std::atomic<bool> openerDone{false};
bool openerOk = false;  // written by the opener before openerDone
const MixerLibrary* mix = nullptr;

std::vector<Sound> sounds;  // handle h lives at index h - 1
std::vector<int> freeChannels;
int channelCount = 0;
Mix_Music* playingMusic = nullptr;  // the streamed piece last started
bool audioPaused = false;
int audioVolume = 100;  // percent, applied once the device is up

// ALSA's library prints its own errors on stderr while SDL probes for a
// device; the one line the game says about a missing device is enough.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* lib = SDL_LoadObject("libasound.so.2");  // kept loaded: SDL uses it too
  if (lib == nullptr) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(lib, "snd_lib_error_set_handler"));
  if (set != nullptr) set(QuietAlsa);
}

int OpenDevice(void*) {
  bool ok = false;
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    // Probe with SDL itself first, so a machine without sound never loads
    // the mixer at all.
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (probe != 0) {
      SDL_CloseAudioDevice(probe);
      mix = LoadMixerLibrary();
      if (mix != nullptr) {
        mix->Init(MIX_INIT_OGG);
        ok = mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!ok) mix->Quit();
      }
    }
    if (!ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  openerOk = ok;
  openerDone = true;
  return 0;
}

Sound* Find(int handle) {
  if (handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
  Sound& s = sounds[handle - 1];
  return s.used && !s.dead ? &s : nullptr;
}

int TakeChannel() {
  if (!freeChannels.empty()) {
    const int ch = freeChannels.back();
    freeChannels.pop_back();
    return ch;
  }
  channelCount = mix->AllocateChannels(channelCount + 1);
  return channelCount - 1;
}

void Release(Sound& s) {
  if (audio == Audio::Ready) {
    for (int ch : s.channels) {
      mix->HaltChannel(ch);
      freeChannels.push_back(ch);
    }
    if (s.chunk != nullptr) mix->FreeChunk(s.chunk);
    if (s.music != nullptr) {
      if (s.music == playingMusic) playingMusic = nullptr;
      mix->FreeMusic(s.music);  // halts it if it is playing
    }
  }
  s = Sound{};
}

// Decodes (or, for a long piece, opens for streaming) the sound's file; says
// once why when it cannot.
bool Decode(Sound& s) {
  std::string why;
  SDL_RWops* file = OpenDataFile(s.path.c_str(), why);
  if (file != nullptr) {
    s.music = mix->LoadMUS_RW(file, 1);
    if (s.music == nullptr) why = std::string("cannot be decoded: ") + SDL_GetError();
  }
  if (s.music != nullptr && mix->MusicDuration(s.music) <= kStreamAbove) {
    // Short: decoded whole, so several copies can overlap.
    mix->FreeMusic(s.music);
    s.music = nullptr;
    file = OpenDataFile(s.path.c_str(), why);
    if (file != nullptr) {
      s.chunk = mix->LoadWAV_RW(file, 1);
      if (s.chunk == nullptr) why = std::string("cannot be decoded: ") + SDL_GetError();
    }
    if (s.chunk == nullptr) {
      ReportFile(s.path, why);
      return false;
    }
    for (int i = 0; i < s.buffers; ++i) s.channels.push_back(TakeChannel());
    return true;
  }
  if (s.music == nullptr) ReportFile(s.path, why);
  return s.music != nullptr;
}

bool Play(Sound& s, PlayMode mode) {
  const int loops = mode == PlayMode::Loop ? -1 : 0;
  if (s.music != nullptr) {
    playingMusic = s.music;
    return mix->PlayMusic(s.music, loops) == 0;
  }
  // Each play takes the next voice in turn, restarting it if still playing.
  const int ch = s.channels[s.next];
  s.next = (s.next + 1) % s.channels.size();
  return mix->PlayChannelTimed(ch, s.chunk, loops, -1) >= 0;
}

// A quick look that the file can be an Ogg stream, for loads that cannot be
// decoded yet.
bool LooksLikeOgg(const char* path) {
  std::string why;
  SDL_RWops* file = OpenDataFile(path, why);
  unsigned char magic[4] = {};
  if (file != nullptr) {
    if (ReadHead(file, magic, sizeof magic) != 4 || std::memcmp(magic, "OggS", 4) != 0) why = "not an Ogg stream";
    SDL_RWclose(file);
  }
  if (!why.empty()) ReportFile(path, why);
  return why.empty();
}

}  // namespace

void OpenAudio() {
  if (audio != Audio::Off) return;
  audio = Audio::Starting;
  openerDone = false;
  opener = SDL_CreateThread(OpenDevice, "audio opener", nullptr);
  if (opener == nullptr) OpenDevice(nullptr);  // no thread: open it here
}

void SettleAudio(bool wait) {
  if (audio != Audio::Starting || (!wait && !openerDone)) return;
  if (opener != nullptr) SDL_WaitThread(opener, nullptr);
  opener = nullptr;
  audio = openerOk ? Audio::Ready : Audio::Failed;
  if (audio == Audio::Ready) channelCount = mix->AllocateChannels(0);
  if (audio == Audio::Ready) SetAudioVolume(audioVolume);
  if (audio == Audio::Failed) Say("no audio device: playing without sound");
  for (Sound& s : sounds) {
    if (!s.used || !s.pending) continue;
    s.pending = false;
    if (audio != Audio::Ready || !Decode(s)) {
      Release(s);
      s.used = true;  // the handle stays taken until the game deletes it
      s.dead = true;
    } else if (s.playPending) {
      Play(s, s.pendingMode);
    }
  }
}

void PauseAudio(bool pause) {
  SettleAudio(false);
  audioPaused = pause;
  if (audio != Audio::Ready) return;
  if (pause) {
    mix->Pause(-1);
    mix->PauseMusic();
  } else {
    mix->Resume(-1);
    mix->ResumeMusic();
  }
}

bool AudioPaused() { return audioPaused; }

void SetAudioVolume(int percent) {
  audioVolume = percent;
  if (audio != Audio::Ready) return;
  mix->MasterVolume(MIX_MAX_VOLUME * percent / 100);
  mix->VolumeMusic(MIX_MAX_VOLUME * percent / 100);
}

void CloseAudio() {
  SettleAudio(true);
  for (Sound& s : sounds)
    if (s.used) Release(s);
  sounds.clear();
  freeChannels.clear();
  if (audio == Audio::Ready) {
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio = Audio::Off;
  channelCount = 0;
  playingMusic = nullptr;
}

}  // namespace sdl

using namespace sdl;

int LoadSound(const char* path, int voices) {
  if (path == nullptr) return -1;
  Sound s;
  s.path = path;
  s.buffers = voices < 1 ? 1 : voices > kMaxBuffers ? kMaxBuffers : voices;
  switch (audio) {
    case Audio::Starting:
      if (!LooksLikeOgg(path)) return -1;
      s.pending = true;
      return StoreRecord(sounds, std::move(s));
    case Audio::Ready:
      if (!Decode(s)) {
        Release(s);
        return -1;
      }
      return StoreRecord(sounds, std::move(s));
    default: return -1;
  }
}

bool FreeSound(int handle) {
  if (handle <= 0 || handle > static_cast<int>(sounds.size()) || !sounds[handle - 1].used) return false;
  Sound& s = sounds[handle - 1];
  const bool wasDead = s.dead;
  Release(s);
  return !wasDead;
}

bool PlaySound(int handle, PlayMode mode) {
  Sound* s = Find(handle);
  if (s == nullptr) return false;
  if (s->pending) {
    s->playPending = true;
    s->pendingMode = mode;
    return true;
  }
  return Play(*s, mode);
}

bool StopSound(int handle) {
  Sound* s = Find(handle);
  if (s == nullptr) return false;
  if (s->pending) {
    s->playPending = false;
    return true;
  }
  for (int ch : s->channels) mix->HaltChannel(ch);
  if (s->music != nullptr && s->music == playingMusic) mix->HaltMusic();
  return true;
}
