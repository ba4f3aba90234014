// The settings file: written whole or not at all, read leniently; and the
// volume keys that change it.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/sdl/settings.h"
#include "sdl_fixture.h"
#include "tests/fixtures/text_file.h"

namespace {

std::string Dir() { return std::string(::testing::TempDir()) + "/settings-test"; }

using fixture::Slurp;

TEST(Settings, RoundTripReplacesTheFileWhole) {
  const std::string path = Dir() + "/a/settings";
  std::string why;
  ASSERT_TRUE(sdl::SaveSettings(path, sdl::Settings{40, true}, why)) << why;
  ASSERT_TRUE(sdl::SaveSettings(path, sdl::Settings{70, false, 3, true}, why)) << why;
  const sdl::Settings back = sdl::LoadSettings(path, why);
  EXPECT_EQ(why, "");
  EXPECT_EQ(back.volume, 70);
  EXPECT_FALSE(back.muted);
  EXPECT_EQ(back.scale, 3);
  EXPECT_TRUE(back.fullscreen);
  struct stat st;
  EXPECT_NE(stat((path + ".new").c_str(), &st), 0) << "no temporary file left behind";
  EXPECT_EQ(sdl::LoadSettings(Dir() + "/none/settings", why).volume, 100);
  EXPECT_EQ(why, "") << "a missing file is no news";
}

TEST(Settings, BrokenFilesGiveTheDefaultsAndSaySo) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not a number", "volume=loud\n"},
      {"between the steps", "volume=55\n"},
      {"out of range", "volume=120\n"},
      {"muted twice over", "muted=2\n"},
      {"scale too large", "scale=9\n"},
      {"scale below nothing", "scale=-1\n"},
      {"fullscreen half way", "fullscreen=0.5\n"},
      {"unknown setting", "colour=blue\n"},
      {"no equals sign", "volume 50\n"},
      {"cut short", "volume=50\nmuted=1"},
      {"binary", std::string("\x00\xff\x13volume=\x01\n", 12)},
      {"too large", std::string(10000, '#') + "\n"},
  };
  mkdir(Dir().c_str(), 0700);
  const std::string path = Dir() + "/broken";
  for (const auto& tc : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << tc.text;
    std::string why;
    const sdl::Settings s = sdl::LoadSettings(path, why);
    EXPECT_EQ(s.volume, 100) << tc.name;
    EXPECT_FALSE(s.muted) << tc.name;
    EXPECT_EQ(s.scale, 0) << tc.name;
    EXPECT_FALSE(s.fullscreen) << tc.name;
    EXPECT_NE(why.find("using the defaults"), std::string::npos) << tc.name << ": " << why;
  }
  std::string why;
  sdl::LoadSettings(Dir(), why);
  EXPECT_NE(why, "") << "a folder at the path";
}

using Volume = sdltest::Platform;

TEST_F(Volume, KeysStepMuteAndKeepTheLevel) {
  // The fixture's platform read its settings at start; these keys change them.
  const std::string path = sdl::SettingsPath();
  ASSERT_NE(path, "");
  auto key = [](SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  };
  for (int i = 0; i < 12; ++i) key(SDL_SCANCODE_EQUALS);  // up to 100, and no further
  PumpEvents();
  EXPECT_NE(Slurp(path).find("volume=100\n"), std::string::npos) << Slurp(path);
  for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_MINUS);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("volume=70\n"), std::string::npos) << Slurp(path);
  EXPECT_FALSE(IsKeyDown(0x0C)) << "the volume keys are the platform's, not the game's";
  EXPECT_EQ(PeekTypedChar(), 0);
  key(SDL_SCANCODE_M);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("muted=1\n"), std::string::npos) << Slurp(path);
  key(SDL_SCANCODE_M);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("muted=0\n"), std::string::npos) << Slurp(path);
}

}  // namespace
