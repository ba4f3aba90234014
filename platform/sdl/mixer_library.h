// SDL_mixer, loaded at run time and only once an audio device has opened:
// the library and the decoders it links (a dozen or so, soundfont synthesis
// among them) cost start-up time and memory that a silent machine need not
// pay. The functions keep SDL_mixer's own names and signatures.
#pragma once

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

namespace sdl {

struct MixerLibrary {
  decltype(&::Mix_Init) Init;
  decltype(&::Mix_Quit) Quit;
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
  decltype(&::Mix_MusicDuration) MusicDuration;
  decltype(&::Mix_FreeMusic) FreeMusic;
  decltype(&::Mix_QuerySpec) QuerySpec;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_PlayMusic) PlayMusic;
  decltype(&::Mix_HaltMusic) HaltMusic;
  decltype(&::Mix_Pause) Pause;
  decltype(&::Mix_Resume) Resume;
  decltype(&::Mix_PauseMusic) PauseMusic;
  decltype(&::Mix_ResumeMusic) ResumeMusic;
  decltype(&::Mix_MasterVolume) MasterVolume;
  decltype(&::Mix_VolumeMusic) VolumeMusic;
};

// Loads the library and every function; nullptr when any is missing.
const MixerLibrary* LoadMixerLibrary();
// Linked into the program, where loading it costs nothing.
bool MixerLinked();

// The Vorbis decoder SDL_mixer itself uses, loaded beside it: short sounds
// are decoded by the game, piece by piece, so that what a file holds is
// measured by what it decodes to, not by what its header claims.
struct VorbisLibrary {
  decltype(&::ov_open_callbacks) OpenCallbacks;
  decltype(&::ov_info) Info;
  decltype(&::ov_read) Read;
  decltype(&::ov_clear) Clear;
};
const VorbisLibrary* LoadVorbisLibrary();

}  // namespace sdl
