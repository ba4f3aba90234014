// The kept games in the player's data folder, as the command line finds
// them: XDG_DATA_HOME is POSIX's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/journal/kept.h"
#include "platform/os/os.h"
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

// What counts as a kept game is the folder's own: links under a game's name
// are neither read nor removed, a file is sized by itself, one that alone
// breaks the size limit goes without taking the others with it, a game
// another copy is still recording stays, and a name a wrong clock dated
// ahead is not the newest.
TEST(KeptGames, OnlyTheFoldersOwnFilesAreGamesAndRotationSparesTheOthers) {
  const std::string folder = std::string(::testing::TempDir()) + "/kept-odd";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < 4; ++i) Put(folder, journal::KeptName(1798761600 + i * 60, 1), std::string(100, 'x'));
  // A sparse file of 2 GB among them, and a link to a large file outside.
  const std::string sparse = folder + "/" + journal::KeptName(1798761600 + 90, 1);
  Put(folder, journal::KeptName(1798761600 + 90, 1), "");
  ASSERT_EQ(truncate(sparse.c_str(), 2LL << 30), 0);
  const std::string outside = std::string(::testing::TempDir()) + "/kept-outside.bin";
  Put(std::string(::testing::TempDir()), "kept-outside.bin", std::string(1 << 20, 'o'));
  fs::create_symlink(outside, folder + "/" + journal::KeptName(1798761600 + 150, 1));
  fs::create_symlink("/etc/passwd", folder + "/" + journal::KeptName(1798761600 + 3600, 1));
  ASSERT_EQ(mkfifo((std::string(::testing::TempDir()) + "/kept-fifo").c_str(), 0600) == 0 || errno == EEXIST, true);
  fs::create_symlink(std::string(::testing::TempDir()) + "/kept-fifo", folder + "/" + journal::KeptName(1798761600 + 7200, 1));
  Put(folder, "2099-01-01_00-00-00.replay", std::string(100, 'f'));  // a clock that was wrong
  // Another copy recording: its working file is open.
  std::string part, why;
  FILE* held = os::CreateBeside(folder + "/" + journal::KeptName(1798761600 + 30, 1), ".part-", part, why);
  ASSERT_NE(held, nullptr) << why;
  std::fputs("kururira-replay 5 test\nt17\n", held);
  std::fflush(held);

  int links = 0;
  std::vector<journal::KeptGame> games = journal::KeptGames(folder, why, &links);
  EXPECT_EQ(links, 3);
  ASSERT_EQ(games.size(), 7u);  // four games, the sparse one, the working file, the future one
  EXPECT_EQ(games.front().name, "2099-01-01_00-00-00.replay");
  EXPECT_TRUE(games.front().future);
  for (const journal::KeptGame& g : games) {
    if (g.path == sparse) {
      EXPECT_EQ(g.bytes, 2LL << 30);
    }
  }

  // Within 50 games and 1000 bytes: the sparse file alone breaks the size.
  const int removedFirst = journal::Rotate(folder, folder + "/" + journal::KeptName(1798761600 + 3 * 60, 1), 50, 1000);
  EXPECT_EQ(removedFirst, 1);
  EXPECT_FALSE(fs::exists(sparse));
  EXPECT_EQ(journal::KeptGames(folder, why).size(), 6u);
  // Down to two: the two newest stay, and so do the one just written and the
  // working file another copy holds; the future-dated one goes first. The
  // links and what they point at are untouched.
  const std::string keep = folder + "/" + journal::KeptName(1798761600, 1);
  EXPECT_EQ(journal::Rotate(folder, keep, 2, 1000), 2);
  std::vector<std::string> left;
  for (const journal::KeptGame& g : journal::KeptGames(folder, why)) left.push_back(g.name);
  EXPECT_EQ(left, (std::vector<std::string>{journal::KeptName(1798761600, 1), fs::path(part).filename().string(),
                                            journal::KeptName(1798761600 + 2 * 60, 1),
                                            journal::KeptName(1798761600 + 3 * 60, 1)}));
  EXPECT_TRUE(fs::is_symlink(folder + "/" + journal::KeptName(1798761600 + 150, 1)));
  EXPECT_EQ(fs::file_size(outside), 1u << 20);
  // Once that copy is done with it, the working file goes like any other.
  std::fclose(held);
  EXPECT_EQ(journal::Rotate(folder, keep, 2, 1000), 1);
  EXPECT_FALSE(fs::exists(part));
}

}  // namespace
