// Connections to a server on loopback that never log in, `perAddress` from
// each of `addresses` addresses of 127.0.0.0/8 (127.0.0.<first> on), each
// opened again as soon as the server closes it, as a party shutting the
// office out would. For the table server's tests and its attacker's trial.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

// A TCP connection to 127.0.0.1:`port` from `from` (any address of
// 127.0.0.0/8), begun without waiting when `nonBlocking`.
inline int connectFrom(int port, const std::string& from, bool nonBlocking = false) {
  const int fd =
      ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  sockaddr_in own{}, server{};
  own.sin_family = server.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &own.sin_addr);
  server.sin_port = htons(uint16_t(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  (void)::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
  (void)::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
  return fd;
}

class LoopbackFlood {
 public:
  LoopbackFlood(int port, int addresses, int perAddress, int first = 2) : port_(port) {
    for (int a = 0; a < addresses; ++a)
      for (int i = 0; i < perAddress; ++i) from_.push_back("127.0.0." + std::to_string(first + a));
    thread_ = std::thread([this] { hold(); });
  }
  ~LoopbackFlood() {
    stop_ = true;
    thread_.join();
  }
  LoopbackFlood(const LoopbackFlood&) = delete;
  LoopbackFlood& operator=(const LoopbackFlood&) = delete;
  // How many connections the server closed and the flood opened again.
  int reopened() const { return reopened_; }

 private:
  void hold() {
    std::vector<pollfd> fds;
    for (const std::string& from : from_) fds.push_back({connectFrom(port_, from, true), POLLIN, 0});
    while (!stop_) {
      ::poll(fds.data(), fds.size(), 5);
      for (size_t i = 0; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        char c;
        const ssize_t n = ::recv(fds[i].fd, &c, 1, 0);
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINPROGRESS))) continue;
        ::close(fds[i].fd);
        fds[i].fd = connectFrom(port_, from_[i], true);
        ++reopened_;
      }
    }
    for (const pollfd& p : fds) ::close(p.fd);
  }

  int port_;
  std::vector<std::string> from_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::thread thread_;
};
