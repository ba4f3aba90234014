// Recording against what only POSIX systems make easy to set up: FIFOs,
// devices, and a full disk by a file size limit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/journal/journal.h"

namespace {

// Recording refuses what is not a regular file before it writes anything,
// and never leaves a file half written under the target's name.
TEST(Recording, TargetsThatAreNotRegularFilesAreRefused) {
  const std::string dir = ::testing::TempDir();
  const std::string fifo = dir + "/record.fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* expect;
  } cases[] = {
      {dir, "is a folder"},
      {fifo, "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir + "/no-such-folder/game.replay", "no folder"},
  };
  for (const auto& tc : cases) {
    std::string error;
    EXPECT_FALSE(journal::Writer::CheckTarget(tc.path, error)) << tc.path;
    EXPECT_NE(error.find(tc.expect), std::string::npos) << tc.path << ": " << error;
    journal::Reader reader;
    EXPECT_FALSE(reader.Open(tc.path, error)) << tc.path << ": read without waiting";
  }
  std::remove(fifo.c_str());
}

// The working file left beside `path`, or "".
std::string PartBeside(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".part-";
  DIR* dir = opendir(folder.c_str());
  std::string found;
  while (dirent* e = dir != nullptr ? readdir(dir) : nullptr)
    if (std::string(e->d_name).rfind(prefix, 0) == 0) found = folder + "/" + e->d_name;
  if (dir != nullptr) closedir(dir);
  return found;
}

// A full disk, made with a file size limit in a child process: recording
// stops at the failed write, the file is cut back to its last whole line and
// kept beside the file asked for, and what it holds replays.
TEST(Recording, AFailedWriteKeepsWhatWasRecorded) {
  const std::string path = std::string(::testing::TempDir()) + "/full.replay";
  std::remove(path.c_str());
  for (std::string old = PartBeside(path); !old.empty(); old = PartBeside(path)) std::remove(old.c_str());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4000, 4000};
    setrlimit(RLIMIT_FSIZE, &limit);
    journal::Recorder recorder;
    std::string error;
    if (!recorder.Start(path, "test", error)) _exit(3);
    for (int i = 0; i < 1000 && recorder.Active(); ++i) {
      recorder.Current().clock.push_back(i * 17);
      recorder.Current().draws.push_back(123456789);
      recorder.NextFrame();
    }
    const bool stopped = !recorder.Active() && !recorder.Problem().empty();
    _exit(!recorder.Finish() && stopped ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was seen, and recording stopped";
  // Kept under its working name, as an unfinished game: the file asked for
  // is not replaced by a game that did not end.
  EXPECT_FALSE(std::ifstream(path).good()) << "the unfinished recording took the file's place";
  const std::string part = PartBeside(path);
  ASSERT_NE(part, "") << "nothing kept";
  long long frames = 0;
  bool unfinished = false;
  EXPECT_EQ(journal::Check(part, frames, unfinished), "") << "what was kept is whole";
  EXPECT_TRUE(unfinished);
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 1000);
}

}  // namespace
