// Gamepads, through SDL's game-controller API and its mapping database (the
// pads SDL knows, plus SDL_GAMECONTROLLERCONFIG). They feed the same two
// doors as the keyboard: the key state and the typed characters. The
// triggers, which the game has no use for, step the volume.
#include "gamepad.h"

#include <cstdlib>
#include <map>

#include "input.h"
#include "platform/platform.h"

namespace sdl {
namespace {

constexpr Sint16 kDeadZone = 16000;  // about half the stick's travel

struct Pad {
  SDL_GameController* controller = nullptr;
  bool stick[4] = {};  // left, right, up, down held by the stick
  bool dpad[4] = {};   // the same by the d-pad
  bool trigger[2] = {};  // left, right pulled past half way
};

std::map<SDL_JoystickID, Pad> pads;
constexpr int kArrows[4] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown};

// An arrow is held while any pad holds it, by stick or d-pad.
void Refresh() {
  for (int i = 0; i < 4; ++i) {
    bool held = false;
    for (const auto& [id, pad] : pads) held = held || pad.stick[i] || pad.dpad[i];
    InputHold(kArrows[i], held);
  }
}

int DpadIndex(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 3;
    default: return -1;
  }
}

}  // namespace

void OpenGamepads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  // Pads present now arrive as "added" events, like those plugged in later.
  SDL_GameControllerEventState(SDL_ENABLE);
}

void CloseGamepads() {
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
  pads.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadsOpen() { return !pads.empty(); }

bool GamepadEvent(const SDL_Event& e, PadAction& action) {
  action = PadAction::Nothing;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (c != nullptr) pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].controller = c;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads.find(e.cdevice.which);
      if (it != pads.end()) {
        SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
        Refresh();
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads.find(e.caxis.which);
      if (it == pads.end()) return true;
      Pad& p = it->second;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        p.stick[0] = e.caxis.value < -kDeadZone;
        p.stick[1] = e.caxis.value > kDeadZone;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        p.stick[2] = e.caxis.value < -kDeadZone;
        p.stick[3] = e.caxis.value > kDeadZone;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // A step each time a trigger is pulled past half way, not while held.
        const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const bool pulled = e.caxis.value > kDeadZone;
        if (pulled && !p.trigger[right]) action = right ? PadAction::VolumeUp : PadAction::VolumeDown;
        p.trigger[right] = pulled;
        return true;
      }
      Refresh();
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads.find(e.cbutton.which);
      if (it == pads.end()) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const int d = DpadIndex(e.cbutton.button);
      if (d >= 0) {
        it->second.dpad[d] = down;
        Refresh();
      } else if (down) {
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: InputButton(PlayButton::PadSouth); break;
          case SDL_CONTROLLER_BUTTON_X: InputButton(PlayButton::PadWest); break;
          case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: InputButton(PlayButton::PadLeftShoulder); break;
          case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: InputButton(PlayButton::PadRightShoulder); break;
          case SDL_CONTROLLER_BUTTON_START: action = PadAction::TogglePause; break;
          case SDL_CONTROLLER_BUTTON_BACK: action = PadAction::Help; break;
          default: break;  // the rest do nothing in play
        }
      }
      return true;
    }
    default: return false;
  }
}

int GamepadAnswer(const SDL_Event& e) {
  if (e.type != SDL_CONTROLLERBUTTONDOWN) return -1;
  switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 0;
    case SDL_CONTROLLER_BUTTON_A: return 1;
    case SDL_CONTROLLER_BUTTON_B: return 2;
    default: return -1;
  }
}

}  // namespace sdl
