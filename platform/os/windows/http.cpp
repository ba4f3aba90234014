// HTTP through WinHTTP, the system's own client.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winhttp.h>

#include <memory>

#include "platform/os/os.h"
#include "wide.h"

namespace os {
namespace {

// Sends one POST and collects the whole answer in memory. HttpPost splits the address, then opens
// a session, a connection and a request, each made from the one before and closed on any way out.
// A false return comes with a reason in why; a true one means that an answer arrived, whatever its
// status code, so the caller must still look at status.
constexpr size_t kMaxAnswer = 1 << 20;

// As locals of HttpPost these are destroyed in reverse order, so the request closes before its
// connection and the connection before the session; unique_ptr skips the call for a null handle.
struct Close {
  void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, Close>;

std::string LastError(const char* what) { return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")"; }

}  // namespace

bool HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body, int seconds,
              int& status, std::string& answer, std::string& why) {
  const std::wstring wideUrl = Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  wchar_t host[256] = L"", path[2048] = L"";
  parts.lpszHostName = host;
  parts.dwHostNameLength = 256;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 2048;
  if (!WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    why = "not an http or https address";
    return false;
  }
  Handle session(WinHttpOpen(L"kururira", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return why = LastError("WinHttpOpen"), false;
  // The limits apply to each stage, not to the whole call. With 30 seconds, connecting gets 5000
  // ms and the other stages 30000 ms; with 3, all four get 3000 ms.
  const int ms = seconds * 1000;
  WinHttpSetTimeouts(session.get(), ms, ms < 5000 ? ms : 5000, ms, ms);
  Handle connection(WinHttpConnect(session.get(), host, parts.nPort, 0));
  if (!connection) return why = LastError("WinHttpConnect"), false;
  Handle request(WinHttpOpenRequest(connection.get(), L"POST", path, nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return why = LastError("WinHttpOpenRequest"), false;
  // A redirect is not followed: its 3xx code comes back to the caller as the status.
  DWORD noRedirect = WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirect, sizeof noRedirect);
  std::wstring all = L"Content-Type: application/octet-stream\r\n";
  for (const std::string& h : headers) all += Wide(h) + L"\r\n";
  if (!WinHttpSendRequest(request.get(), all.c_str(), static_cast<DWORD>(all.size()),
                          const_cast<char*>(body.data()), static_cast<DWORD>(body.size()),
                          static_cast<DWORD>(body.size()), 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr))
    return why = LastError("sending the request"), false;
  DWORD code = 0, size = sizeof code;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX))
    return why = LastError("reading the answer"), false;
  answer.clear();
  for (;;) {
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) return why = LastError("reading the answer"), false;
    if (available == 0) break;
    // Checked before the chunk is allocated, so memory stays bounded; an answer of exactly 1048576
    // bytes still passes.
    if (answer.size() + available > kMaxAnswer) return why = "an answer too long", false;
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), &chunk[0], available, &read)) return why = LastError("reading the answer"), false;
    // A read may bring fewer bytes than were announced, so the chunk's unused tail is left out.
    answer.append(chunk, 0, read);
  }
  status = static_cast<int>(code);
  return true;
}

}  // namespace os
