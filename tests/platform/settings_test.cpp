// The settings file: written whole or not at all, read leniently; and the
// volume keys that change it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/sdl/settings.h"
#include "sdl_fixture.h"
#include "tests/fixtures/text_file.h"

namespace {

// Tests the settings calls directly on files in one scratch folder, then the volume keys through
// an open platform. The direct tests save or write a file, load it back, and check both the values
// and the message left in the string passed along, which stays empty when there is nothing to
// report. The folder is shared by these tests and not removed, so each one must cope with what an
// earlier test or run left there. The key tests push SDL events, pump them, and read the result
// from the settings file itself.
std::string Dir() { return std::string(::testing::TempDir()) + "/settings-test"; }

using fixture::Slurp;

TEST(Settings, RoundTripReplacesTheFileWhole) {
  const std::string path = Dir() + "/a/settings";
  std::string why;
  // No test makes this folder first, so the save has to. This file is also what the next save must
  // replace.
  ASSERT_TRUE(sdl::SaveSettings(path, sdl::Settings{40, true}, why)) << why;
  // Volume, scale, fullscreen and keepReplays differ from their defaults, and muted differs from
  // the first save, so neither a lost field nor a leftover of the old file can pass.
  ASSERT_TRUE(sdl::SaveSettings(path, sdl::Settings{70, false, 3, true, sdl::kHelpKeys | sdl::kHelpTouch, false}, why))
      << why;
  const sdl::Settings back = sdl::LoadSettings(path, why);
  EXPECT_EQ(why, "");
  EXPECT_EQ(back.volume, 70);
  EXPECT_FALSE(back.muted);
  EXPECT_EQ(back.scale, 3);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_EQ(back.helpSeen, sdl::kHelpKeys | sdl::kHelpTouch);
  EXPECT_FALSE(back.keepReplays);
  int files = 0;
  // Runs at most once: the step closes the folder and nulls the pointer. If the folder can't be
  // opened the count stays 0 and the check below fails.
  for (DIR* d = opendir((Dir() + "/a").c_str()); d != nullptr; closedir(d), d = nullptr)
    while (dirent* e = readdir(d)) files += e->d_name[0] != '.';
  EXPECT_EQ(files, 1) << "no temporary file left behind";
  EXPECT_EQ(sdl::LoadSettings(Dir() + "/none/settings", why).volume, 100);
  EXPECT_EQ(why, "") << "a missing file is no news";
}

// A bad line costs only its own setting: the next save must not write the
// defaults over the player's other choices.
TEST(Settings, BrokenLinesGiveTheirDefaultsAndSaySo) {
  const struct {
    const char* name;
    // A std::string, not a char pointer, because the binary row starts with a zero byte and needs
    // its explicit length of 12.
    std::string text;
    int volume;
    bool muted;
  } cases[] = {
      {"not a number", "volume=loud\n", 100, false},
      {"between the steps", "volume=55\n", 100, false},
      {"out of range", "volume=120\n", 100, false},
      {"muted twice over", "muted=2\n", 100, false},
      {"scale too large", "scale=9\n", 100, false},
      {"scale below nothing", "scale=-1\n", 100, false},
      {"fullscreen half way", "fullscreen=0.5\n", 100, false},
      {"a device of no kind", "help_seen=keys,mouse\nvolume=40\n", 40, false},
      {"an empty device", "help_seen=keys,,pad\n", 100, false},
      {"keeping half the games", "keep_replays=2\nvolume=60\n", 60, false},
      {"unknown setting", "colour=blue\n", 100, false},
      {"no equals sign", "volume 50\n", 100, false},
      {"cut short", "volume=50\nmuted=1", 50, false},
      {"binary", std::string("\x00\xff\x13volume=\x01\n", 12), 100, false},
      {"good lines around a bad one", "volume=30\nvolume=loud\nmuted=1\n", 30, true},
      {"a table that is no address", "table_server=ftp://scores.example\nvolume=40\n", 40, false},
      {"a table with a space in it", "table_server=http://a b\n", 100, false},
      {"a name with a control in it", "table_name=a\x01b\n", 100, false},
      {"a name too long", "table_name=123456789012345678901\n", 100, false},
      {"a token too short", "table_token=abc\n", 100, false},
  };
  mkdir(Dir().c_str(), 0700);
  const std::string path = Dir() + "/broken";
  for (const auto& tc : cases) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is loaded; trunc drops the previous row's text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << tc.text;
    std::string why;
    const sdl::Settings s = sdl::LoadSettings(path, why);
    EXPECT_EQ(s.volume, tc.volume) << tc.name;
    EXPECT_EQ(s.muted, tc.muted) << tc.name;
    // No row holds a valid value for the settings from here down, so each must come back as its
    // default.
    EXPECT_EQ(s.scale, 0) << tc.name;
    EXPECT_FALSE(s.fullscreen) << tc.name;
    EXPECT_TRUE(s.keepReplays) << tc.name;
    EXPECT_EQ(s.tableServer + s.tableName + s.tableToken, "") << tc.name;
    EXPECT_NE(why.find("using the defaults for it"), std::string::npos) << tc.name << ": " << why;
  }
  // The day's table round trip: a name in any script, its token.
  sdl::Settings table;
  table.tableServer = "https://scores.example:8642";
  // The equals sign inside the name must survive, so only the first one on the line may divide key
  // from value.
  table.tableName = "ゆき=1";
  table.tableToken = std::string(48, 'a');
  std::string saved;
  ASSERT_TRUE(sdl::SaveSettings(path, table, saved)) << saved;
  const sdl::Settings back = sdl::LoadSettings(path, saved);
  EXPECT_EQ(saved, "");
  EXPECT_EQ(back.tableServer, table.tableServer);
  EXPECT_EQ(back.tableName, table.tableName);
  EXPECT_EQ(back.tableToken, table.tableToken);
  std::string why;
  // Saved by a Windows editor: CR LF line ends are read as the lines they end.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "# mine\r\nvolume=40\r\nmuted=1\r\nscale=2\r\n";
  const sdl::Settings crlf = sdl::LoadSettings(path, why);
  EXPECT_EQ(why, "") << "CR LF";
  EXPECT_EQ(crlf.volume, 40);
  EXPECT_TRUE(crlf.muted);
  EXPECT_EQ(crlf.scale, 2);
  // A line starting with # was accepted silently just above, so here it is the size of 10001 bytes
  // that draws the message.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(10000, '#') + "\n";
  EXPECT_EQ(sdl::LoadSettings(path, why).volume, 100);
  EXPECT_NE(why.find("not a settings file; using the defaults"), std::string::npos) << "too large: " << why;
  sdl::LoadSettings(Dir(), why);
  EXPECT_NE(why, "") << "a folder at the path";
}

// What someone else may have planted in the settings folder is never opened
// or followed, and a folder others may write to is not used at all.
TEST(Settings, PlantedFilesAndSharedFoldersAreNotTrusted) {
  const std::string folder = Dir() + "/planted";
  mkdir(Dir().c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/settings";
  const std::string victim = Dir() + "/victim";
  std::ofstream(victim) << "precious\n";
  for (const char* name : {"/settings.new", "/settings.tmp"}) {
    // symlink fails on an existing name, so links from an earlier run are removed first.
    unlink((folder + name).c_str());
    ASSERT_EQ(symlink(victim.c_str(), (folder + name).c_str()), 0);
  }
  unlink((folder + "/settings.fifo").c_str());
  ASSERT_EQ(mkfifo((folder + "/settings.fifo").c_str(), 0600), 0);
  std::string why;
  ASSERT_TRUE(sdl::SaveSettings(path, sdl::Settings{20, false}, why)) << why;
  // A save that wrote through either link would have changed this text.
  EXPECT_EQ(Slurp(victim), "precious\n");
  EXPECT_EQ(sdl::LoadSettings(path, why).volume, 20);

  // chmod sets the mode exactly, where the umask would trim one given to mkdir.
  chmod(folder.c_str(), 0777);
  EXPECT_FALSE(sdl::SaveSettings(path, sdl::Settings{30, false}, why));
  EXPECT_NE(why.find("not private"), std::string::npos) << why;
  EXPECT_EQ(sdl::LoadSettings(path, why).volume, 20) << "the file as it was";
  // The folder outlives the test, and left at 0777 it would make the first save of a later run
  // fail.
  chmod(folder.c_str(), 0700);
}

// XDG: a missing settings folder is made, with every folder above it, 0700.
TEST(Settings, MissingFoldersAreMade) {
  const std::string home = Dir() + "/nested/config/home";
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  std::string why;
  const std::string folder = sdl::SettingsFolder(why);
  // Put back before the checks, so a failing ASSERT can't leave later tests on this folder.
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  EXPECT_EQ(folder, home + "/kururira") << why;
  struct stat st;
  ASSERT_EQ(stat(home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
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
  // Steps are 10 wide, so twelve presses reach 100 from any level, even 0, and the rest must be
  // ignored.
  for (int i = 0; i < 12; ++i) key(SDL_SCANCODE_EQUALS);  // up to 100, and no further
  PumpEvents();
  EXPECT_NE(Slurp(path).find("volume=100\n"), std::string::npos) << Slurp(path);
  // Three steps down from 100 give 70.
  for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_MINUS);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("volume=70\n"), std::string::npos) << Slurp(path);
  EXPECT_FALSE(IsKeyDown(0x0C)) << "the volume keys are the platform's, not the game's";
  EXPECT_EQ(PeekTypedChar(), 0);
  key(SDL_SCANCODE_M);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("muted=1\n"), std::string::npos) << Slurp(path);
  // Pumped apart from the first M, since both in one pump would leave only the final muted=0 to
  // read.
  key(SDL_SCANCODE_M);
  PumpEvents();
  EXPECT_NE(Slurp(path).find("muted=0\n"), std::string::npos) << Slurp(path);
}

}  // namespace
