// Starts a program as the desktop does when its icon is opened: no console
// and no standard handles. Waits for it and ends with its status.
//   bare_start PROGRAM [ARGUMENT...]
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;  // all three left null
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], &line[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &start,
                      &process)) {
    std::fwprintf(stderr, L"bare_start: cannot start %ls (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
