// The game's pictures and sounds and the slots that hold their handles.
#include "platform/platform.h"
#include "presentation.h"
#include "rules/rules.h"

namespace {

struct Asset {
  int slot;
  const char* path;
  bool sound;
};

// In the list's order (packaging/assets.txt), which follows the slots: it
// matters only for the time of the first frame.
constexpr Asset kAssets[] = {
#define KURURIRA_ASSET(name, slot, file, sound) {slot, "./dat/" file, sound},
#include "assets.inc"
#undef KURURIRA_ASSET
};

}  // namespace

void LoadAssets() {
  for (const Asset& asset : kAssets) {
    int& handle = assetTable[asset.slot];
    // Each new game loads afresh; releasing the old handle keeps memory flat
    // over any number of games.
    if (handle > 0) {
      if (asset.sound)
        FreeSound(handle);
      else
        FreePicture(handle);
    }
    handle = asset.sound ? LoadSound(asset.path, 3) : LoadPicture(asset.path);
  }
}
