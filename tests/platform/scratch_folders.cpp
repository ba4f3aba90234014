// Run by hand or by ctest, the platform tests keep their settings and their
// instance lock in a scratch folder of their own, set before any test runs:
// never the player's settings, never a running game's lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ScratchFolders {
  std::string root;
  ScratchFolders() {
    root = std::string(::testing::TempDir()) + "/kururira-platform-test-" + std::to_string(getpid());
    std::filesystem::create_directories(root + "/runtime");
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  }
  ~ScratchFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

const ScratchFolders scratch;

}  // namespace
