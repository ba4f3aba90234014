#include <string>
#include <vector>

#include "game.h"
#include "launch.h"
#include "platform/os/os.h"

int main(int argc, char** argv) {
  os::TuneAllocator();
  os::KeepMessages();
  std::vector<std::string> args = os::Arguments(argc, argv);
  std::vector<char*> argp;
  for (std::string& arg : args) argp.push_back(&arg[0]);
  argp.push_back(nullptr);
  const int status = PrepareLaunch(static_cast<int>(args.size()), argp.data());
  return status >= 0 ? status : FinishLaunch(RunGame());
}
