#include "game.h"
#include "launch.h"

int main(int argc, char** argv) {
  const int status = PrepareLaunch(argc, argv);
  return status >= 0 ? status : FinishLaunch(RunGame());
}
