/*
 * Serves one accepted connection from its first request until the socket is closed. The loop in
 * process_and_close_socket waits for a request to begin, starts its deadline with Begin, then
 * hands the Stream to the library's process_request, which reads and writes through it. Each wait
 * for the socket ends at the nearer of the per-call timeout and the request's deadline. Unread
 * bytes stay in the Stream between requests, so one Stream must last as long as its connection.
 */
#include "server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace scores {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or `until` passes.
bool Ready(int fd, short events, Clock::time_point until) {
  for (;;) {
    // Worked out anew on each turn, so signals that interrupt poll don't lengthen the wait. A
    // remainder under one millisecond rounds down to 0 and counts as passed.
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    // The cap of an hour keeps the value within an int.
    const int n = poll(&p, 1, static_cast<int>(std::min(left, 1000LL * 3600)));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;  // a hang-up or an error is ready too: the call after says so
  }
}

// Leaves `ip` and `port` as they were on failure. The numeric flags keep it from waiting on a name
// lookup.
void Name(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
  char host[NI_MAXHOST], service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

// A connection's stream: each read and write within its own timeout, as the
// library's, and all of a request's reads, and all of its answer's writes,
// within the deadline.
class Stream : public httplib::Stream {
 public:
  Stream(int fd, std::chrono::microseconds readEach, std::chrono::microseconds writeEach, std::chrono::seconds whole)
      : fd_(fd), readEach_(readEach), writeEach_(writeEach), whole_(whole) {}

  // Whether a request begins within `wait`, or before `stopping` says so.
  template <typename Stopping>
  bool Awaits(std::chrono::microseconds wait, Stopping stopping) {
    // Bytes already taken into the buffer no longer show in poll, so a request sent right behind
    // the last one is found here.
    if (start_ < end_) return true;
    const Clock::time_point until = Clock::now() + wait;
    while (Clock::now() < until) {
      if (stopping()) return false;
      // Waits in slices of 100 ms, so that `stopping` is asked about ten times a second even on a
      // silent connection.
      if (Ready(fd_, POLLIN, std::min(until, Clock::now() + std::chrono::milliseconds(100)))) return true;
    }
    return false;
  }
  // Must come before the reads of each request: readBy_ means nothing until then, and would
  // otherwise still be the previous request's.
  void Begin() {
    readBy_ = Clock::now() + whole_;
    writing_ = false;
  }

  // With 5 s per read and 3 s left of the deadline, the wait is 3 s.
  bool is_readable() const override { return start_ < end_ || Ready(fd_, POLLIN, std::min(readBy_, Clock::now() + readEach_)); }
  bool is_writable() const override {
    // The answer's time starts when writing is first tried, so what the handler spends computing
    // isn't taken from it.
    if (!writing_) {
      writing_ = true;
      writeBy_ = Clock::now() + whole_;
    }
    return Ready(fd_, POLLOUT, std::min(writeBy_, Clock::now() + writeEach_));
  }
  // Refills only when the buffer is empty, so it may give less than asked: 10 bytes wanted with 4
  // left gives 4. 0 means the peer closed, -1 a timeout or an error.
  ssize_t read(char* data, size_t size) override {
    if (start_ == end_) {
      if (!is_readable()) return -1;
      ssize_t n;
      do n = recv(fd_, buffer_, sizeof buffer_, 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      start_ = 0;
      end_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, end_ - start_);
    std::copy(buffer_ + start_, buffer_ + start_ + n, data);
    start_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* data, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would by default
    // end the whole process. The count returned may be less than `size`.
    do n = send(fd_, data, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Name(address, length, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Name(address, length, ip, port);
  }
  socket_t socket() const override { return fd_; }

 private:
  int fd_;
  std::chrono::microseconds readEach_, writeEach_;
  std::chrono::seconds whole_;
  Clock::time_point readBy_;
  mutable Clock::time_point writeBy_;
  mutable bool writing_ = false;
  char buffer_[4096];
  // The unread bytes are buffer_[start_, end_); equal means empty.
  size_t start_ = 0, end_ = 0;
};

}  // namespace

bool Server::process_and_close_socket(socket_t sock) {
  using std::chrono::microseconds;
  using std::chrono::seconds;
  const microseconds read = seconds(read_timeout_sec_) + microseconds(read_timeout_usec_);
  const microseconds write = seconds(write_timeout_sec_) + microseconds(write_timeout_usec_);
  Stream stream(sock, read, write, whole_);
  bool ok = true;
  for (size_t left = keep_alive_max_count_; ok && left > 0; --left) {
    // The first request gets the read timeout to begin, later ones the keep-alive timeout.
    const microseconds wait = left == keep_alive_max_count_ ? read : seconds(keep_alive_timeout_sec_);
    // The listening socket turns invalid when the server stops; idle connections then end instead
    // of holding it up.
    if (!stream.Awaits(wait, [this] { return svr_sock_ == INVALID_SOCKET; })) break;
    stream.Begin();
    bool closed = false;
    // `left == 1` tells the library this is the connection's last request. With a maximum of 5,
    // that is the fifth.
    ok = process_request(stream, left == 1, closed, nullptr);
    if (closed) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return ok;
}

}  // namespace scores
