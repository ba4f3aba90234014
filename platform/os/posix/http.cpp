// HTTP through libcurl, the system's client.
#include <curl/curl.h>

#include <mutex>

#include "platform/os/os.h"

namespace os {
namespace {

// 1 << 20 is 1,048,576 bytes; an answer of exactly that size still passes.
constexpr size_t kMaxAnswer = 1 << 20;

// libcurl calls this once per piece received. Returning fewer bytes than offered makes
// curl_easy_perform fail, so HttpPost returns false with the earlier pieces still in answer.
size_t Take(char* data, size_t size, size_t count, void* to) {
  std::string& answer = *static_cast<std::string*>(to);
  const size_t n = size * count;
  if (answer.size() + n > kMaxAnswer) return 0;  // ends the transfer: no answer of ours is that long
  answer.append(data, n);
  return n;
}

}  // namespace

// True means that an HTTP exchange completed, whatever its status: a 404 returns true too. On
// false, status is left untouched.
bool HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body, int seconds,
              int& status, std::string& answer, std::string& why) {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    why = "cannot start an HTTP request";
    return false;
  }
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  // An empty value removes the header, which libcurl may otherwise add to larger posts and then
  // wait for the server's go-ahead.
  list = curl_slist_append(list, "Expect:");
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  answer.clear();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl's timeouts off SIGALRM, which process.cpp uses for an overdue quit.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // Not copied: body must stay unchanged until the transfer ends.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
  // 30 seconds gives 5 to connect, 3 gives 3.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds < 5 ? seconds : 5));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Take);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  const CURLcode done = curl_easy_perform(curl);
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  if (done != CURLE_OK) {
    why = curl_easy_strerror(done);
    return false;
  }
  status = static_cast<int>(code);
  return true;
}

}  // namespace os
