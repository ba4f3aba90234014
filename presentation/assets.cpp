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

// Load order matters only for the time of the first frame; it follows the
// slot numbers. The odd spellings are the data set's own file names.
constexpr Asset kAssets[] = {
    {kSlotHeart, "./dat/pictures/heart.png", false},
    {kSlotHeart + 1, "./dat/pictures/star.png", false},
    {kSlotHeart + 2, "./dat/pictures/tryangle.png", false},
    {kSlotHeart + 3, "./dat/pictures/cercle.png", false},
    {kSlotCursor, "./dat/pictures/terget.png", false},
    {kSlotWell, "./dat/pictures/back2.jpg", false},
    {kSlotWindow, "./dat/pictures/back0.jpg", false},
    {kSlotScorePanel, "./dat/pictures/back0-1.png", false},
    {kSlotBorder, "./dat/pictures/back0-2.png", false},
    {kSlotCounterBox, "./dat/pictures/back0-3.png", false},
    {kSlotSwapSound, "./dat/sounds/move01.ogg", true},
    {kSlotMusic, "./dat/sounds/back01.ogg", true},
    {kSlotEraseSound, "./dat/sounds/erase01.ogg", true},
    {kSlotTagSound, "./dat/sounds/eraze04.ogg", true},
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
