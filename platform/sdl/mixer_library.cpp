#include "mixer_library.h"

#include <SDL.h>

namespace sdl {

const MixerLibrary* LoadMixerLibrary() {
  static MixerLibrary mixer;
  static bool loaded = false;
  if (loaded) return &mixer;
  void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  if (lib == nullptr) return nullptr;
  bool ok = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
    ok = ok && fn != nullptr;
  };
  bind(mixer.Init, "Mix_Init");
  bind(mixer.Quit, "Mix_Quit");
  bind(mixer.OpenAudio, "Mix_OpenAudio");
  bind(mixer.CloseAudio, "Mix_CloseAudio");
  bind(mixer.AllocateChannels, "Mix_AllocateChannels");
  bind(mixer.LoadMUS_RW, "Mix_LoadMUS_RW");
  bind(mixer.MusicDuration, "Mix_MusicDuration");
  bind(mixer.FreeMusic, "Mix_FreeMusic");
  bind(mixer.QuerySpec, "Mix_QuerySpec");
  bind(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
  bind(mixer.FreeChunk, "Mix_FreeChunk");
  bind(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
  bind(mixer.HaltChannel, "Mix_HaltChannel");
  bind(mixer.PlayMusic, "Mix_PlayMusic");
  bind(mixer.HaltMusic, "Mix_HaltMusic");
  bind(mixer.Pause, "Mix_Pause");
  bind(mixer.Resume, "Mix_Resume");
  bind(mixer.PauseMusic, "Mix_PauseMusic");
  bind(mixer.ResumeMusic, "Mix_ResumeMusic");
  bind(mixer.MasterVolume, "Mix_MasterVolume");
  bind(mixer.VolumeMusic, "Mix_VolumeMusic");
  if (!ok) {
    SDL_UnloadObject(lib);
    return nullptr;
  }
  // Kept loaded for the life of the process: its audio thread may outlive
  // any one session of the platform.
  loaded = true;
  return &mixer;
}

const VorbisLibrary* LoadVorbisLibrary() {
  static VorbisLibrary vorbis;
  static bool loaded = false;
  if (loaded) return &vorbis;
  void* lib = SDL_LoadObject("libvorbisfile.so.3");
  if (lib == nullptr) return nullptr;
  bool ok = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
    ok = ok && fn != nullptr;
  };
  bind(vorbis.OpenCallbacks, "ov_open_callbacks");
  bind(vorbis.Info, "ov_info");
  bind(vorbis.Read, "ov_read");
  bind(vorbis.Clear, "ov_clear");
  if (!ok) {
    SDL_UnloadObject(lib);
    return nullptr;
  }
  loaded = true;
  return &vorbis;
}

}  // namespace sdl
