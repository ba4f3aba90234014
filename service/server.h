// The HTTP library's server with each request held to a deadline: its own
// timeouts are per read and per write, so a client that trickles a request
// (or reads an answer) a byte at a time, just within each, would hold a
// worker for hours. Requests are still parsed and answered by the library;
// only the connection's stream and its keep-alive loop are ours.
#pragma once

#include <httplib.h>

#include <chrono>

namespace scores {

class Server : public httplib::Server {
 public:
  // `wholeSeconds`: the most a request may take to arrive, and its answer to
  // be taken.
  explicit Server(int wholeSeconds) : whole_(wholeSeconds) {}

 private:
  bool process_and_close_socket(socket_t sock) override;

  std::chrono::seconds whole_;
};

}  // namespace scores
