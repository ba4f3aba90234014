// The kept games in the player's data folder, as the command line finds
// them: XDG_DATA_HOME is POSIX's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/journal/kept.h"
#include "tests/fixtures/text_file.h"

namespace {

namespace fs = std::filesystem;

const char kGame[] = "kururira-replay 5 test\nt17,0 #0123456789abcdef\nt65000\ne 2300 7\n";

void Put(const std::string& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::binary) << text;
}

// The command line's side: the list from the player's data folder, and the
// newest game, with nothing kept yet and with games.
TEST(KeptGames, TheNewestAndTheListComeFromTheDataFolder) {
  const std::string home = std::string(::testing::TempDir()) + "/kept-home";
  fs::remove_all(home);
  fs::create_directories(home);
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string restore = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  EXPECT_EQ(journal::KeptFolder(), home + "/kururira/replays");
  EXPECT_EQ(journal::NewestKeptGame(), "");
  const std::string listed = std::string(::testing::TempDir()) + "/kept-list.txt";
  FILE* out = std::fopen(listed.c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(journal::ListKeptGames(out));
  std::fclose(out);
  EXPECT_NE(fixture::Slurp(listed).find("No games kept yet"), std::string::npos) << fixture::Slurp(listed);

  const std::string folder = home + "/kururira/replays";
  fs::create_directories(folder);
  Put(folder, "2027-01-02_10-00-00.replay", kGame);
  Put(folder, "2027-01-03_09-00-00.replay", kGame);
  Put(folder, "zz-not-kept.replay", kGame);
  EXPECT_EQ(journal::NewestKeptGame(), folder + "/2027-01-03_09-00-00.replay");
  out = std::fopen(listed.c_str(), "w");
  EXPECT_TRUE(journal::ListKeptGames(out));
  std::fclose(out);
  const std::string text = fixture::Slurp(listed);
  EXPECT_LT(text.find("2027-01-02 10:00:00"), text.find("2027-01-03 09:00:00")) << text;
  EXPECT_EQ(text.find("zz-not-kept"), std::string::npos) << text;
  setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

}  // namespace
