// A stand-in for the TCP text service on a thread of its own, over blocking
// loopback sockets: it reads while the window writes, as the real service
// does, so its close or reset can land between a write and the window's next
// look at the connection (an event-loop fake never does that). It takes one
// connection, answers the login, records every "S1" line it read whole, and
// once `after` of them arrived, closes, resets, or stops reading while
// keeping the connection open until it is destroyed. Lines that arrived in
// the same read as the last one counted are dropped unread, as a service
// that closes drops them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ThreadedAsianPeer {
 public:
  enum class End { Close, Reset, StopReading };

  // `receiveBuffer` > 0 sets the connection's receive buffer, so a peer
  // that stops reading soon stops acknowledging too.
  ThreadedAsianPeer(size_t after, End end, int receiveBuffer = 0) : after_(after), end_(end) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
      ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    (void)!::pipe(stop_);
    thread_ = std::thread([this] { serve(); });
  }
  ~ThreadedAsianPeer() {
    const char byte = 0;
    (void)!::write(stop_[1], &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }
  ThreadedAsianPeer(const ThreadedAsianPeer&) = delete;
  ThreadedAsianPeer& operator=(const ThreadedAsianPeer&) = delete;

  uint16_t port() const { return port_; }
  // The "S1" lines read whole, in arrival order, without CR LF.
  std::vector<std::string> sends() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sends_;
  }
 private:
  // An account that pays for any run.
  static constexpr const char* kLoginReply =
      "ci\x03"
      "0\x03Owner\x03"
      "0212345678\x03"
      "Co\x03"
      "e@x\x03"
      "2027.12.31\x03"
      "99999\x03"
      "Addr\x03\r\n";

  // Waits for `fd` to be readable; false once the peer is being destroyed.
  bool readable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0) {
    }
    return (fds[1].revents & POLLIN) == 0;
  }

  void serve() {
    if (!readable(listener_)) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string buffer;
    char chunk[4096];
    bool open = true;
    while (open && readable(fd)) {
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      buffer.append(chunk, size_t(got));
      size_t end;
      while (open && (end = buffer.find("\r\n")) != std::string::npos) {
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        if (line.rfind("CI", 0) == 0) {
          (void)!::send(fd, kLoginReply, std::char_traits<char>::length(kLoginReply),
                        MSG_NOSIGNAL);
        }
        if (line.rfind("S1", 0) != 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        sends_.push_back(line);
        open = sends_.size() < after_;
      }
    }
    if (!open && end_ == End::StopReading) readable(stop_[0]);  // holds on until destroyed
    if (!open && end_ == End::Reset) {
      const linger reset{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    // A close with bytes left unread resets the connection, as the
    // system does for any service.
    ::close(fd);
  }

  size_t after_;
  End end_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> sends_;
};
