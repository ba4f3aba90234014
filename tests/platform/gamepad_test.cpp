// Gamepads, with SDL's virtual joystick standing in for a pad plugged in:
// the d-pad and the stick hold the arrows, the buttons type, pads come and
// go, and the question is answered by pad.
#include <atomic>
#include <thread>

#include "platform/sdl/settings.h"
#include "sdl_fixture.h"

namespace {

class Gamepad : public sdltest::Platform {
 protected:
  void SetUp() override {
    // The offscreen window never has the focus; SDL holds pad input back
    // from a window without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Platform::SetUp();
  }
  // Plugs a virtual pad in; PumpEvents picks it up.
  int Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joysticks_.push_back(SDL_JoystickOpen(index));
    PumpEvents();
    return static_cast<int>(joysticks_.size()) - 1;
  }
  void Button(int pad, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joysticks_[pad], b, down ? 1 : 0);
  }
  void Axis(int pad, SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joysticks_[pad], a, v); }
  void Unplug(int pad) {
    const int index = [&] {
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joysticks_[pad])) return i;
      return -1;
    }();
    SDL_JoystickClose(joysticks_[pad]);
    joysticks_[pad] = nullptr;
    SDL_JoystickDetachVirtual(index);
  }
  void TearDown() override {
    for (SDL_Joystick* j : joysticks_)
      if (j != nullptr) SDL_JoystickClose(j);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    Platform::TearDown();
  }
  std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(Gamepad, DpadStickAndButtonsFeedTheKeyboardsDoors) {
  const int pad = Plug();
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  PumpEvents();
  EXPECT_TRUE(IsKeyDown(kKeyRight));
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  PumpEvents();
  PumpEvents();
  EXPECT_FALSE(IsKeyDown(kKeyRight));
  const struct {
    Sint16 x, y;
    int held;  // the arrow held, 0 for none
  } cases[] = {{-30000, 0, kKeyLeft}, {30000, 0, kKeyRight}, {0, -30000, kKeyUp},
               {0, 30000, kKeyDown},  {9000, -9000, 0}};  // the last inside the dead zone
  for (const auto& tc : cases) {
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, tc.x);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, tc.y);
    PumpEvents();
    PumpEvents();  // past the latch of the frame before
    for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown})
      EXPECT_EQ(IsKeyDown(key), key == tc.held) << tc.x << "," << tc.y << " key " << key;
  }
  ClearTypedChars();
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  PumpEvents();
  EXPECT_EQ(TakeTypedChar(), 'a');
  Button(pad, SDL_CONTROLLER_BUTTON_X, true);
  PumpEvents();
  EXPECT_EQ(TakeTypedChar(), 'q');
  // Back shows how to play, which holds the frame until something puts the
  // card away: here the swap key, half a second later, which the game does
  // not see.
  static std::atomic<bool> typed;
  typed = false;
  const SDL_TimerID timer = SDL_AddTimer(500, [](Uint32, void*) -> Uint32 {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    typed = true;
    return 0;
  }, nullptr);
  Button(pad, SDL_CONTROLLER_BUTTON_BACK, true);
  PumpEvents();
  SDL_RemoveTimer(timer);
  EXPECT_TRUE(typed) << "the frame went on under the card";
  EXPECT_EQ(TakeTypedChar(), 0) << "the key that put the card away swapped";
}

// The pad reports its buttons as what they are: what they type is the
// game's to say, and an unbound one types nothing. The Caps Lock note names
// the letters bound.
TEST_F(Gamepad, ButtonsTypeWhatTheGameBindsThem) {
  const int pad = Plug();
  PumpEvents();
  const struct {
    SDL_GameControllerButton button;
    PlayButton as;
    char typed;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, PlayButton::PadSouth, 'x'},
               {SDL_CONTROLLER_BUTTON_X, PlayButton::PadWest, 0},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PlayButton::PadLeftShoulder, 'y'},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PlayButton::PadRightShoulder, 'x'}};
  for (const auto& tc : cases) BindButton(tc.as, tc.typed);
  BindButton(PlayButton::MouseRight, 0);
  EXPECT_EQ(sdl::BoundLetters(), "xy");
  for (const auto& tc : cases) {
    ClearTypedChars();
    Button(pad, tc.button, true);
    PumpEvents();
    Button(pad, tc.button, false);
    PumpEvents();
    EXPECT_EQ(TakeTypedChar(), tc.typed) << SDL_GameControllerGetStringForButton(tc.button);
    EXPECT_EQ(TakeTypedChar(), 0);
  }
  BindActionButtons();
  EXPECT_EQ(sdl::BoundLetters(), "aq");
}

TEST_F(Gamepad, TriggersStepTheVolumeOncePerPull) {
  const int pad = Plug();
  int& volume = sdl::PlayerSettings().volume;
  volume = 50;
  // The raw trigger axis runs from -32768 (let go) to 32767 (pulled in full).
  const struct {
    SDL_GameControllerAxis trigger;
    Sint16 value;
    int volume;
  } steps[] = {
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000, 40},    // pulled: down a step
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 40},    // held further: nothing more
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, 40},   // let go
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -20000, 40},   // a touch: nothing
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000, 50},   // the right one: up
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, 50},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000, 60},
  };
  for (const auto& step : steps) {
    Axis(pad, step.trigger, step.value);
    PumpEvents();
    EXPECT_EQ(volume, step.volume) << "trigger " << step.trigger << " at " << step.value;
  }
}

TEST_F(Gamepad, PadsComeAndGoAndAllWork) {
  const int first = Plug();
  const int second = Plug();
  Button(second, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  PumpEvents();
  EXPECT_TRUE(IsKeyDown(kKeyUp)) << "the second pad";
  Unplug(second);
  PumpEvents();
  PumpEvents();
  EXPECT_FALSE(IsKeyDown(kKeyUp)) << "an unplugged pad holds nothing";
  Button(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  PumpEvents();
  EXPECT_TRUE(IsKeyDown(kKeyDown)) << "the first pad still works";
}

TEST_F(Gamepad, TheQuestionAnswersByPad) {
  const int pad = Plug();
  const struct {
    const char* name;
    std::vector<SDL_GameControllerButton> presses;
    bool yes;
  } cases[] = {
      {"south takes the default, Yes", {SDL_CONTROLLER_BUTTON_A}, true},
      {"the d-pad moves to No", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A}, false},
      {"east is No", {SDL_CONTROLLER_BUTTON_B}, false},
  };
  for (const auto& tc : cases) {
    // Pressed once the question has been up for longer than it stays deaf;
    // its own event loop picks the buttons up.
    std::thread feeder([&] {
      SDL_Delay(350);
      for (SDL_GameControllerButton b : tc.presses) {
        Button(pad, b, true);
        SDL_Delay(60);
        Button(pad, b, false);
        SDL_Delay(60);
      }
    });
    EXPECT_EQ(AskYesNo("?", "確認"), tc.yes) << tc.name;
    feeder.join();
  }
}

}  // namespace
