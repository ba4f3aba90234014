// The program in a browser page: one process per page, no signals, no
// threads, and waits that hand control back to the page. Files live in the
// page's in-memory file system (posix/os.cpp serves it); the page
// (page/settings.js) keeps the settings in the browser's storage.
#include <emscripten.h>

#include <cmath>

#include "platform/os/os.h"

namespace os {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// The browser's console has the messages.
void KeepMessages() {}

// A page's memory never shrinks: nothing to hand back.
void TuneAllocator() {}

// The wait yields to the page (its key events, its drawing), and comes back
// where it was: the program is built with Emscripten's ASYNCIFY.
void SleepUntil(std::chrono::steady_clock::time_point at) {
  const auto left = at - std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(left).count();
  emscripten_sleep(ms > 0 ? static_cast<unsigned>(std::ceil(ms)) : 0);
}

// The page paints only when the program yields, and a late frame has no wait
// of its own. Called here rather than inside SDL, every wait is a direct call
// from the loop: only the loop's own code needs ASYNCIFY's instrumentation.
void YieldAfterPresent() { emscripten_sleep(0); }

// The page loads the program's data into the root of its file system.
std::string ProgramPath() { return "/kururira"; }

// Each tab is a program of its own, with its own file system: there is
// nothing another copy could spoil.
LockResult TakeInstanceLock(const std::string&, std::string&) { return LockResult::Held; }

// A page is ended by closing it; nothing is asked of the program.
void CatchQuitRequests() {}
void MarkStarted(bool) {}
int QuitRequest() { return 0; }

}  // namespace os
