// Watchers of the running program, for builds that trace or time it (the
// window tests' traced program, the benchmarks' probe): each installs one
// before the game starts, from a static initializer of its own source file.
// The game's own program installs none, and every hook may be left empty.
#pragma once

namespace sdl {

struct Observer {
  void (*beforePresent)() = nullptr;  // PresentFrame, before the frame is shown
  void (*afterPresent)() = nullptr;   // and once it is
  void (*asked)(const char* text, const char* caption) = nullptr;  // AskYesNo, before it asks
  void (*answered)(bool yes) = nullptr;                             // and its answer
  void (*help)(bool up) = nullptr;  // the how-to-play card put up, or away
  // The end of a game's figures, as shown: "<heading>|<label> <value> <best>|..."
  // (best "-" for none, "<best>!" when beaten).
  void (*figures)(const char* shown) = nullptr;
  void (*tookOver)() = nullptr;  // a replay taken over: the frames from here are live
};

// Returns true, so that it can initialize a static.
bool InstallObserver(const Observer& observer);
const Observer& CurrentObserver();

}  // namespace sdl
