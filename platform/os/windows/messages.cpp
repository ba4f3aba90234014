// The command line and the messages of a Windows program, which may have no
// console at all.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/os/os.h"
#include "wide.h"

namespace os {

std::vector<std::string> Arguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < n; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

namespace {

bool HasHandle(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// A file of the system's temporary folder that the child may write to. It
// goes when its last handle closes (however this process ends), and is
// removed by name too once read: the system's own removal may come late.
struct KeptFile {
  KeptFile() {
    wchar_t folder[MAX_PATH + 1], path[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"kur", 0, path) == 0) return;
    name = path;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  ~KeptFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!name.empty()) DeleteFileW(name.c_str());
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring name;
};

std::string ReadBack(HANDLE h) {
  std::string text;
  if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return text;
  char buf[4096];
  DWORD n = 0;
  while (text.size() < 64 * 1024 && ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  return text;
}

}  // namespace

void KeepMessages() {
  if (HasHandle(STD_OUTPUT_HANDLE) || HasHandle(STD_ERROR_HANDLE)) return;
  // The C library's streams cannot be pointed anywhere once the program has
  // started without handles, so the program runs again as a child that has
  // them.
  DWORD status = 1;
  std::string text;
  {
    const KeptFile out, err;
    const std::wstring self = Wide(ProgramPath());
    std::wstring line = GetCommandLineW();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out.handle;
    start.hStdError = err.handle;
    PROCESS_INFORMATION child{};
    if (out.handle == INVALID_HANDLE_VALUE || err.handle == INVALID_HANDLE_VALUE || self.empty() ||
        !CreateProcessW(self.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
      return;  // played without its messages, then
    CloseHandle(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    text = ReadBack(status == 0 ? out.handle : err.handle);
  }  // the files are gone before the message waits for the player
  const bool ok = status == 0;
  if (!text.empty()) {
    const std::wstring body = Wide(text), title = Wide(kProgramName);
    MessageBoxW(nullptr, body.c_str(), title.c_str(),
                MB_OK | MB_SETFOREGROUND | (ok ? MB_ICONINFORMATION : MB_ICONERROR));
  }
  ExitProcess(status);
}

}  // namespace os
