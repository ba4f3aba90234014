#include <cstdlib>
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
  const int prepared = PrepareLaunch(static_cast<int>(args.size()), argp.data());
  const int status = prepared >= 0 ? prepared : FinishLaunch(RunGame());
  // In a browser a return from main after the page's first wait ends the
  // program with 0 whatever it returned; exit keeps the status everywhere.
  std::exit(status);
}
