#include "mixer_library.h"

#include <SDL.h>

#include "platform/os/os.h"

namespace sdl {
namespace {

// Opens a shared library and hands `bindAll` a binder that fills one function
// pointer by name; false, with the library closed again, when the library or
// any function is missing. A library that opened stays loaded for the life
// of the process: the mixer's audio thread may outlive any one session of the
// platform.
template <typename BindAll>
bool Load(const char* file, BindAll bindAll) {
  void* lib = SDL_LoadObject(file);
  if (lib == nullptr) return false;
  bool ok = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
    ok = ok && fn != nullptr;
  };
  bindAll(bind);
  if (!ok) SDL_UnloadObject(lib);
  return ok;
}

}  // namespace

const MixerLibrary* LoadMixerLibrary() {
  static MixerLibrary m;
  static const bool loaded = Load(os::MixerLibraryFile(), [](auto& bind) {
    bind(m.Init, "Mix_Init");
    bind(m.Quit, "Mix_Quit");
    bind(m.OpenAudio, "Mix_OpenAudio");
    bind(m.CloseAudio, "Mix_CloseAudio");
    bind(m.AllocateChannels, "Mix_AllocateChannels");
    bind(m.LoadMUS_RW, "Mix_LoadMUS_RW");
    bind(m.MusicDuration, "Mix_MusicDuration");
    bind(m.FreeMusic, "Mix_FreeMusic");
    bind(m.QuerySpec, "Mix_QuerySpec");
    bind(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    bind(m.FreeChunk, "Mix_FreeChunk");
    bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    bind(m.HaltChannel, "Mix_HaltChannel");
    bind(m.PlayMusic, "Mix_PlayMusic");
    bind(m.HaltMusic, "Mix_HaltMusic");
    bind(m.Pause, "Mix_Pause");
    bind(m.Resume, "Mix_Resume");
    bind(m.PauseMusic, "Mix_PauseMusic");
    bind(m.ResumeMusic, "Mix_ResumeMusic");
    bind(m.MasterVolume, "Mix_MasterVolume");
    bind(m.VolumeMusic, "Mix_VolumeMusic");
  });
  return loaded ? &m : nullptr;
}

bool MixerLinked() { return false; }

const VorbisLibrary* LoadVorbisLibrary() {
  static VorbisLibrary v;
  static const bool loaded = Load(os::VorbisLibraryFile(), [](auto& bind) {
    bind(v.OpenCallbacks, "ov_open_callbacks");
    bind(v.Info, "ov_info");
    bind(v.Read, "ov_read");
    bind(v.Clear, "ov_clear");
  });
  return loaded ? &v : nullptr;
}

}  // namespace sdl
