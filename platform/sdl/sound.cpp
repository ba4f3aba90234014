// Sound: short effects decoded to PCM with a few playback buffers each, long
// pieces (the music) streamed from the file.
#include <SDL_mixer.h>

#include <vector>

#include "platform/platform.h"
#include "sdl_internal.h"

namespace sdl {
namespace {

constexpr double kStreamAbove = 3.0;  // seconds; longer sounds are streamed
constexpr int kMaxBuffers = 8;

struct Sound {
  bool used = false;
  Mix_Chunk* chunk = nullptr;  // decoded effect, or
  Mix_Music* music = nullptr;  // streamed piece (one plays at a time)
  std::vector<int> channels;   // reserved mixer channels, used in turn
  size_t next = 0;
};

bool audioOpen = false;
std::vector<Sound> sounds;   // handle h lives at index h - 1
std::vector<int> freeChannels;
int channelCount = 0;
Mix_Music* playingMusic = nullptr;  // the streamed piece last started

Sound* Find(int handle) {
  if (!audioOpen || handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
  Sound& s = sounds[handle - 1];
  return s.used ? &s : nullptr;
}

int TakeChannel() {
  if (!freeChannels.empty()) {
    int ch = freeChannels.back();
    freeChannels.pop_back();
    return ch;
  }
  channelCount = Mix_AllocateChannels(channelCount + 1);
  return channelCount - 1;
}

void Release(Sound& s) {
  for (int ch : s.channels) {
    Mix_HaltChannel(ch);
    freeChannels.push_back(ch);
  }
  if (s.chunk != nullptr) Mix_FreeChunk(s.chunk);
  if (s.music != nullptr) {
    if (s.music == playingMusic) playingMusic = nullptr;
    Mix_FreeMusic(s.music);  // halts it if it is playing
  }
  s = Sound{};
}

}  // namespace

void OpenAudio() {
  if (audioOpen) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // No audio device: the game runs silent and otherwise unchanged.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  channelCount = Mix_AllocateChannels(0);
  audioOpen = true;
}

void CloseAudio() {
  if (!audioOpen) return;
  for (Sound& s : sounds)
    if (s.used) Release(s);
  sounds.clear();
  freeChannels.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen = false;
  channelCount = 0;
}

}  // namespace sdl

using namespace sdl;

int LoadSoundMem(const char* path, int buffers, int) {
  if (!audioOpen || path == nullptr) return -1;
  Sound s;
  s.music = Mix_LoadMUS(path);
  if (s.music == nullptr) return -1;
  if (Mix_MusicDuration(s.music) <= kStreamAbove) {
    // Short: decode it whole so several copies can overlap.
    Mix_FreeMusic(s.music);
    s.music = nullptr;
    s.chunk = Mix_LoadWAV(path);
    if (s.chunk == nullptr) return -1;
    const int n = buffers < 1 ? 1 : buffers > kMaxBuffers ? kMaxBuffers : buffers;
    for (int i = 0; i < n; ++i) s.channels.push_back(TakeChannel());
  }
  s.used = true;
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (!sounds[i].used) {
      sounds[i] = std::move(s);
      return static_cast<int>(i) + 1;
    }
  }
  sounds.push_back(std::move(s));
  return static_cast<int>(sounds.size());
}

int DeleteSoundMem(int handle) {
  Sound* s = Find(handle);
  if (s == nullptr) return -1;
  Release(*s);
  return 0;
}

int PlaySoundMem(int handle, int playType, int) {
  Sound* s = Find(handle);
  if (s == nullptr) return -1;
  const int loops = playType == kPlayLoop ? -1 : 0;
  if (s->music != nullptr) {
    playingMusic = s->music;
    return Mix_PlayMusic(s->music, loops) == 0 ? 0 : -1;
  }
  // Each play takes the next buffer in turn, restarting it if still playing.
  const int ch = s->channels[s->next];
  s->next = (s->next + 1) % s->channels.size();
  return Mix_PlayChannel(ch, s->chunk, loops) >= 0 ? 0 : -1;
}

int StopSoundMem(int handle) {
  Sound* s = Find(handle);
  if (s == nullptr) return -1;
  for (int ch : s->channels) Mix_HaltChannel(ch);
  if (s->music != nullptr && s->music == playingMusic) Mix_HaltMusic();
  return 0;
}
