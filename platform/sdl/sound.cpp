// Sound: short effects decoded to PCM with a few playback buffers each, long
// pieces (the music) streamed from the file.
//
// The audio device is brought up on a thread of its own: finding out that a
// machine has none can take a tenth of a second, which the first frame should
// not wait for. Sounds loaded meanwhile are decoded one a frame once the
// device is ready (one asked to play sooner at once), and their plays carried
// out; without a device they become dead handles that play nothing.
#include "sound.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "handles.h"
#include "mixer_library.h"
#include "ogg_pages.h"
#include "sound_decoder.h"
#include "platform/os/os.h"
#include "platform/platform.h"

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
  Mix_Chunk* chunk = nullptr;  // decoded effect (its samples in pcm), or
  Uint8* pcm = nullptr;        // SDL_malloc'd, the chunk's samples
  Mix_Music* music = nullptr;  // streamed piece (one plays at a time)
  std::vector<int> channels;   // reserved mixer channels, used in turn
  size_t next = 0;
};

// For the process, from OpenAudio to CloseAudio: the device, the sounds and
// the mixer's channels.
struct Mixer {
  Audio audio = Audio::Off;
  SDL_Thread* opener = nullptr;  // an SDL thread: SDL frees its per-thread state
  std::atomic<bool> openerDone{false};
  bool openerOk = false;  // written by the opener before openerDone
  // No thread to open it on (the page): opened on the game's thread once
  // the first frame is out and the system says it may, which it would
  // otherwise hold back (a page's audio context takes a tenth of a second to
  // make).
  bool openAfterFirstFrame = false;
  int settles = 0;
  std::vector<Sound> sounds;  // handle h lives at index h - 1
  std::vector<int> freeChannels;
  int channelCount = 0;
  Mix_Music* playingMusic = nullptr;  // the streamed piece last started
  bool audioPaused = false;
  int audioVolume = 100;  // percent, applied once the device is up
};
Mixer device;
const MixerLibrary* mix = nullptr;

// Whether SDL opens a device at all: asked before the mixer is loaded, so
// that a machine without sound never loads it.
bool DeviceOpens() {
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (probe != 0) SDL_CloseAudioDevice(probe);
  return probe != 0;
}

int OpenDevice(void*) {
  bool ok = false;
  os::QuietSoundSystem();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    // A mixer linked in is opened at once: a probe would open the device
    // twice (in a page, making and closing an audio context on the way).
    if (MixerLinked() || DeviceOpens()) {
      mix = LoadMixerLibrary();
      if (mix != nullptr) {
        mix->Init(MIX_INIT_OGG);
        ok = mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!ok) mix->Quit();
      }
    }
    if (!ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device.openerOk = ok;
  device.openerDone = true;
  return 0;
}

Sound* Find(int handle) {
  if (handle <= 0 || handle > static_cast<int>(device.sounds.size())) return nullptr;
  Sound& s = device.sounds[handle - 1];
  return s.used && !s.dead ? &s : nullptr;
}

int TakeChannel() {
  if (!device.freeChannels.empty()) {
    const int ch = device.freeChannels.back();
    device.freeChannels.pop_back();
    return ch;
  }
  device.channelCount = mix->AllocateChannels(device.channelCount + 1);
  return device.channelCount - 1;
}

void Release(Sound& s) {
  if (device.audio == Audio::Ready) {
    for (int ch : s.channels) {
      mix->HaltChannel(ch);
      device.freeChannels.push_back(ch);
    }
    if (s.chunk != nullptr) mix->FreeChunk(s.chunk);
    SDL_free(s.pcm);
    if (s.music != nullptr) {
      if (s.music == device.playingMusic) device.playingMusic = nullptr;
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
  if (file != nullptr) why = CheckOggStreams(file);
  if (file != nullptr && !why.empty()) {
    SDL_RWclose(file);
    file = nullptr;
  }
  if (file != nullptr) {
    s.music = mix->LoadMUS_RW(file, 1);
    if (s.music == nullptr) why = std::string("cannot be decoded: ") + SDL_GetError();
  }
  if (s.music != nullptr && mix->MusicDuration(s.music) <= kStreamAbove) {
    // Short: decoded whole, so several copies can overlap.
    mix->FreeMusic(s.music);
    s.music = nullptr;
    file = OpenDataFile(s.path.c_str(), why);
    Uint32 length = 0;
    PcmFormat target;
    if (mix->QuerySpec(&target.freq, &target.format, &target.channels) == 0) {
      SDL_RWclose(file);
      file = nullptr;
      why = "cannot be decoded: the mixer's format is unknown";
    }
    if (file != nullptr) s.pcm = DecodeWhole(file, target, length, why);
    if (s.pcm != nullptr) {
      s.chunk = mix->QuickLoad_RAW(s.pcm, length);
      if (s.chunk == nullptr) why = std::string("cannot be played: ") + SDL_GetError();
    }
    if (s.chunk == nullptr) {
      SDL_free(s.pcm);
      s.pcm = nullptr;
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
    device.playingMusic = s.music;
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
  if (device.audio != Audio::Off) return;
  device.audio = Audio::Starting;
  device.openerDone = false;
  device.opener = SDL_CreateThread(OpenDevice, "audio opener", nullptr);
  device.openAfterFirstFrame = device.opener == nullptr;
  device.settles = 0;
}

namespace {

// A sound loaded before the device was ready, decoded now.
void Settle(Sound& s) {
  s.pending = false;
  if (device.audio != Audio::Ready || !Decode(s)) {
    Release(s);
    s.used = true;  // the handle stays taken until the game deletes it
    s.dead = true;
  } else if (s.playPending) {
    Play(s, s.pendingMode);
  }
}

}  // namespace

void SettleAudio(bool wait) {
  if (device.audio == Audio::Starting) {
    // Called at each frame's start: the third is after the first with the
    // board is shown (the first is drawn before the game deals it).
    if (device.openAfterFirstFrame && (wait || (++device.settles >= 3 && os::SoundDeviceMayOpen()))) {
      device.openAfterFirstFrame = false;
      OpenDevice(nullptr);
    }
    if (!wait && !device.openerDone) return;
    if (device.opener != nullptr) SDL_WaitThread(device.opener, nullptr);
    device.opener = nullptr;
    device.audio = device.openerOk ? Audio::Ready : Audio::Failed;
    if (device.audio == Audio::Ready) device.channelCount = mix->AllocateChannels(0);
    if (device.audio == Audio::Ready) SetAudioVolume(device.audioVolume);
    if (device.audio == Audio::Failed) Say("no audio device: playing without sound");
  }
  // One decoded a frame, so that no frame holds them all.
  for (Sound& s : device.sounds) {
    if (!s.used || !s.pending) continue;
    Settle(s);
    if (!wait && device.audio == Audio::Ready) break;
  }
}

namespace {
bool ignored = false;
bool viewerMute = false;
int mutedLoop = 0;  // the loop asked for while muted; 0 none
}  // namespace

void PauseAudio(bool pause) {
  SettleAudio(false);
  device.audioPaused = pause;
  if (device.audio != Audio::Ready) return;
  if (pause) {
    mix->Pause(-1);
    mix->PauseMusic();
  } else if (!viewerMute) {
    mix->Resume(-1);
    mix->ResumeMusic();
  }
}

bool AudioPaused() { return device.audioPaused; }

void IgnoreSound(bool ignore) { ignored = ignore; }

void SetViewerMute(bool mute) {
  if (mute == viewerMute) return;
  viewerMute = mute;
  if (mute) mutedLoop = 0;
  // Under the player's pause the sound holds already, and comes back with it.
  if (!device.audioPaused && device.audio == Audio::Ready) {
    if (mute) {
      mix->Pause(-1);
      mix->PauseMusic();
    } else {
      mix->Resume(-1);
      mix->ResumeMusic();
    }
  }
  if (!mute && mutedLoop != 0) {
    const int loop = mutedLoop;
    mutedLoop = 0;
    PlaySound(loop, PlayMode::Loop);
  }
}

void SetAudioVolume(int percent) {
  device.audioVolume = percent;
  if (device.audio != Audio::Ready) return;
  mix->MasterVolume(MIX_MAX_VOLUME * percent / 100);
  mix->VolumeMusic(MIX_MAX_VOLUME * percent / 100);
}

void CloseAudio() {
  SettleAudio(true);
  for (Sound& s : device.sounds)
    if (s.used) Release(s);
  device.sounds.clear();
  device.freeChannels.clear();
  if (device.audio == Audio::Ready) {
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device.audio = Audio::Off;
  device.channelCount = 0;
  device.playingMusic = nullptr;
}

}  // namespace sdl

using namespace sdl;

int LoadSound(const char* path, int voices) {
  if (path == nullptr) return -1;
  Sound s;
  s.path = path;
  s.buffers = voices < 1 ? 1 : voices > kMaxBuffers ? kMaxBuffers : voices;
  switch (device.audio) {
    case Audio::Starting:
      if (!LooksLikeOgg(path)) return -1;
      s.pending = true;
      return StoreRecord(device.sounds, std::move(s));
    case Audio::Ready:
      if (!Decode(s)) {
        Release(s);
        return -1;
      }
      return StoreRecord(device.sounds, std::move(s));
    default: return -1;
  }
}

bool FreeSound(int handle) {
  if (handle <= 0 || handle > static_cast<int>(device.sounds.size()) || !device.sounds[handle - 1].used) return false;
  Sound& s = device.sounds[handle - 1];
  const bool wasDead = s.dead;
  Release(s);
  return !wasDead;
}

bool PlaySound(int handle, PlayMode mode) {
  Sound* s = Find(handle);
  if (s == nullptr) return false;
  if (ignored) return true;
  if (viewerMute) {
    if (mode == PlayMode::Loop) mutedLoop = handle;
    return true;
  }
  if (s->pending) {
    s->playPending = true;
    s->pendingMode = mode;
    if (device.audio == Audio::Ready) Settle(*s);  // asked for before its turn
    return true;
  }
  return Play(*s, mode);
}

bool StopSound(int handle) {
  Sound* s = Find(handle);
  if (s == nullptr) return false;
  if (ignored) return true;
  if (mutedLoop == handle) mutedLoop = 0;
  if (s->pending) {
    s->playPending = false;
    return true;
  }
  for (int ch : s->channels) mix->HaltChannel(ch);
  if (s->music != nullptr && s->music == device.playingMusic) mix->HaltMusic();
  return true;
}
