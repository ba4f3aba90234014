// The master volume: - and = step it by 10 %, M mutes and unmutes. The
// platform shows the level for a moment over the window and keeps it in the
// settings file.
#include "overlays/volume.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "overlays/brief.h"
#include "settings.h"
#include "sound.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr auto kShownFor = std::chrono::milliseconds(1200);

Brief overlay;  // for the window

void Apply() {
  const Settings& settings = PlayerSettings();
  SetAudioVolume(settings.muted ? 0 : settings.volume);
}

void Changed() {
  Apply();
  overlay.Show(kShownFor);
  KeepPlayerSettings("the volume");
}

}  // namespace

void ApplyVolume() { Apply(); }

void HideVolume() { overlay.Hide(); }

bool VolumeKey(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) {
    const std::string t = e.text.text;
    return t == "-" || t == "=" || t == "m" || t == "M";  // the keys' characters, not the game's
  }
  if (e.type != SDL_KEYDOWN) return false;
  Settings& settings = PlayerSettings();
  switch (e.key.keysym.scancode) {
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS: StepVolume(-1); return true;
    case SDL_SCANCODE_EQUALS:
    case SDL_SCANCODE_KP_PLUS: StepVolume(1); return true;
    case SDL_SCANCODE_M:
      if (e.key.repeat != 0) return true;
      settings.muted = !settings.muted;
      Changed();
      return true;
    default: return false;
  }
}

void StepVolume(int steps) {
  Settings& settings = PlayerSettings();
  settings.volume = std::clamp(settings.volume + 10 * steps, 0, 100);
  settings.muted = false;
  Changed();
}

bool VolumeShown() { return overlay.Redraw(); }

void DrawVolume() {
  if (!overlay.Up() || video().renderer == nullptr) return;
  SDL_Renderer* r = video().renderer;
  const Settings& settings = PlayerSettings();
  // A bar of ten steps under the level's name, top centre of the window.
  const int x = (video().width - 220) / 2, y = 12;
  const SDL_Rect box{x, y, 220, 56};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
  SDL_RenderFillRect(r, &box);
  const std::string label = settings.muted ? "Muted" : "Volume " + std::to_string(settings.volume) + "%";
  const int saved = FontSize();
  const bool bold = Bold();
  SetFontSizeRaw(18);
  SetBold(false);
  AddText(x + (220 - TextWidth(label.c_str())) / 2, y + 6, label.c_str(), SDL_Color{255, 255, 255, 255}, true);
  SetFontSizeRaw(saved);
  SetBold(bold);
  for (int i = 0; i < 10; ++i) {
    const bool lit = !settings.muted && i < settings.volume / 10;
    SDL_SetRenderDrawColor(r, lit ? 255 : 90, lit ? 214 : 90, lit ? 90 : 90, 255);
    const SDL_Rect step{x + 12 + i * 20, y + 34, 16, 12};
    SDL_RenderFillRect(r, &step);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
}

}  // namespace sdl
