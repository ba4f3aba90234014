// The libraries loaded at run time on POSIX, and ALSA's own messages.
#include <dlfcn.h>

#include "platform/os/os.h"

namespace os {

const char* MixerLibraryFile() { return "libSDL2_mixer-2.0.so.0"; }
const char* VorbisLibraryFile() { return "libvorbisfile.so.3"; }

namespace {
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietSoundSystem() {
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept loaded: SDL uses it too
  if (lib == nullptr) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set != nullptr) set(QuietAlsa);
}

bool SoundDeviceMayOpen() { return true; }

}  // namespace os
