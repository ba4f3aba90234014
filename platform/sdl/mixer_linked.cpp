// SDL_mixer and the Vorbis decoder, linked into the program (a page loads one
// file of code; Linux links the mixer it builds for itself): the tables are
// filled from the functions themselves.
#include "platform/sdl/mixer_library.h"

namespace sdl {

const MixerLibrary* LoadMixerLibrary() {
  static const MixerLibrary m{
      Mix_Init,      Mix_Quit,          Mix_OpenAudio,        Mix_CloseAudio, Mix_AllocateChannels,
      Mix_LoadMUS_RW, Mix_MusicDuration, Mix_FreeMusic,       Mix_QuerySpec,  Mix_QuickLoad_RAW,
      Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel,   Mix_PlayMusic,  Mix_HaltMusic,
      Mix_Pause,     Mix_Resume,        Mix_PauseMusic,       Mix_ResumeMusic, Mix_MasterVolume,
      Mix_VolumeMusic};
  return &m;
}

bool MixerLinked() { return true; }

const VorbisLibrary* LoadVorbisLibrary() {
  static const VorbisLibrary v{ov_open_callbacks, ov_info, ov_read, ov_clear};
  return &v;
}

}  // namespace sdl
