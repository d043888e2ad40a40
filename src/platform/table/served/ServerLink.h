// The client's end of a table server: one logged-in TCP connection that
// every Table opened through it shares.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/table/Status.h"

namespace xb {

constexpr int kServerProtocolVersion = 4;  // checked at log-in
constexpr int kDefaultServerPort = 8121;

class ServedCall;

// One logged-in TCP connection to a table server. Every Table opened through
// it shares it; requests are serialised by a mutex (a process may use tables
// on more than one thread). When the server goes away the next call of any
// table on it fails with a Korean Status (the server restarted / the
// connection dropped), never a crash or a hang longer than the time-out.
class ServerLink {
 public:
  // Connects to host:port within `timeout` and logs in as `user` with
  // `password`. A refused log-in (wrong password, another protocol version)
  // fails with the server's Korean reason; an unreachable server with a
  // Korean IoError. The time-out also bounds every later reply's wait.
  static Status connect(const std::string& host, int port, const std::string& user,
                        const std::string& password, std::chrono::milliseconds timeout,
                        std::shared_ptr<ServerLink>* link);
  ~ServerLink();  // closes: the server drops every table and lock of this connection
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  void close();
  bool isOpen() const;

  struct Impl;

 private:
  explicit ServerLink(std::unique_ptr<Impl> impl);
  friend class ServedCall;
  std::unique_ptr<Impl> d_;
};

}  // namespace xb
