// The TCP plumbing of the table server and its clients: whole frames in and
// out of a socket, and the socket options both ends use.
#pragma once

#include <atomic>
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

// The first part of a body a frame may make a reader hold before its bytes
// come; it grows (doubling) as they do.
constexpr size_t kFirstFramePart = 64 * 1024;

// The memory that the requests of all a server's connections may hold at
// once while they are read and handled.
class FrameMemory {
 public:
  explicit FrameMemory(uint64_t bytes) : left_(int64_t(bytes)) {}
  bool take(uint64_t bytes);  // false (nothing taken) when that much is not left
  void give(uint64_t bytes);

 private:
  std::atomic<int64_t> left_;
};

// One connection's part of the FrameMemory of all connections and of the
// one of its address: what its current request holds (the address's counts
// only what grew beyond the first part).
class FrameShare {
 public:
  explicit FrameShare(FrameMemory* memory, FrameMemory* address = nullptr)
      : memory_(memory), address_(address) {}
  ~FrameShare() { clear(); }
  FrameShare(const FrameShare&) = delete;
  FrameShare& operator=(const FrameShare&) = delete;
  // Holds `bytes` in all; false (holding what it held) when either memory
  // has not that much left.
  bool growTo(uint64_t bytes);
  void clear();  // gives back all it holds

 private:
  FrameMemory* memory_;
  FrameMemory* address_;
  uint64_t held_ = 0;
};

enum class FrameRead { Ok, Closed, TooLong, TimedOut, Stalled, Failed, NoMemory };

// What is left of a frame whose reading stopped for want of memory: the
// bytes of its body still to come, and by when they must have come.
struct FrameRest {
  size_t bytes = 0;
  std::chrono::steady_clock::time_point by{};
};

// Reads one frame's body of at most `limit` bytes. `timeout` bounds the
// whole read; a negative one waits as long as the connection lives.
// `within`, when not negative, bounds the read from the frame's first byte
// on (Stalled when it passes): a frame begun must arrive whole in time. The
// body grows as its bytes arrive, never by what the header announces alone;
// with a `share`, each growth is taken from it first. Refused there, the
// read stops with NoMemory and tells in `rest` what is left of the frame
// (skipFrameRest() passes over it).
FrameRead readFrame(int fd, uint32_t limit, std::chrono::milliseconds timeout, std::string* body,
                    FrameShare* share = nullptr,
                    std::chrono::milliseconds within = std::chrono::milliseconds(-1),
                    FrameRest* rest = nullptr);
// Reads and drops the rest of a frame: Ok, or why the connection cannot go on.
FrameRead skipFrameRest(int fd, const FrameRest& rest);

}  // namespace xb::served
