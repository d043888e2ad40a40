// The TCP plumbing of the table server and its clients: whole frames in and
// out of a socket, and the socket options both ends use.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace xb::served {

// A connected stream socket that is closed with its owner.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { close(); }
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  void close();

 private:
  int fd_ = -1;
};

// No delay for small frames, and keepalive probes that give up on a peer
// gone silent (a pulled cable, a PC switched off) after about 15 seconds.
void tuneConnection(int fd);

// Sends header and body; false when the connection is gone.
bool sendFrame(int fd, std::string_view body);

// Whether data (or the end of the connection) arrives on `fd` within `wait`.
bool readableWithin(int fd, std::chrono::milliseconds wait);

enum class FrameRead { Ok, Closed, TooLong, TimedOut, Failed };
// Reads one frame's body of at most `limit` bytes. `timeout` bounds the
// whole read; a negative one waits as long as the connection lives.
FrameRead readFrame(int fd, uint32_t limit, std::chrono::milliseconds timeout, std::string* body);

}  // namespace xb::served
