// Sound: effects decoded whole, music streamed, the device opened in the background.
#pragma once

#include <SDL.h>

namespace sdl {

// Starts bringing the audio device up, on a thread of its own.
void OpenAudio();
// Once the device is up (or known to be missing), decodes the sounds loaded
// meanwhile and starts the plays asked for. wait: block until then.
void SettleAudio(bool wait);
void CloseAudio();
// The player's pause: every sound and the music hold where they are.
void PauseAudio(bool pause);
bool AudioPaused();
// A replay's viewer seeking, paused or fast: what plays holds, the sounds
// started meanwhile are dropped, and the last loop asked for (the music)
// starts when the sound comes back.
void SetViewerMute(bool mute);
// Plays and stops asked meanwhile change nothing: the viewer's passes
// played ahead of the one on show.
void IgnoreSound(bool ignore);
// Every sound and the music at this percentage of their level.
void SetAudioVolume(int percent);

}  // namespace sdl
