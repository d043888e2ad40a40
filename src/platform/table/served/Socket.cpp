// Frames over TCP sockets.
#include "platform/table/served/Socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/table/served/Protocol.h"

namespace xb::served {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until `fd` is readable; false at the deadline or on an error.
bool waitReadable(int fd, bool bounded, Clock::time_point deadline) {
  for (;;) {
    int ms = -1;
    if (bounded) {
      // Worked out afresh on each turn, so a poll interrupted by a signal resumes with the time
      // left, not the full wait.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      // The cap, about 12 days in milliseconds, keeps the cast within int even when the deadline
      // is time_point::max().
      ms = int(std::min<int64_t>(left.count(), 1 << 30));
    }
    pollfd p{fd, POLLIN, 0};
    int n = ::poll(&p, 1, ms);
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Reads exactly `size` bytes.
FrameRead readExactly(int fd, char* out, size_t size, bool bounded, Clock::time_point deadline) {
  size_t got = 0;
  while (got < size) {
    // One deadline covers all the pieces, so a peer sending byte by byte cannot stretch the read.
    if (bounded && !waitReadable(fd, true, deadline)) return FrameRead::TimedOut;
    ssize_t n = ::recv(fd, out + got, size - got, 0);
    if (n == 0) return FrameRead::Closed;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == ECONNRESET ? FrameRead::Closed : FrameRead::Failed;
    }
    got += size_t(n);
  }
  return FrameRead::Ok;
}

}  // namespace

bool readableWithin(int fd, std::chrono::milliseconds wait) {
  return waitReadable(fd, true, Clock::now() + wait);
}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this test a self-move would close the very descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int Socket::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void Socket::close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the socket closed, so that the destructor after an explicit close() does not close a
  // number the system may have given out again.
  fd_ = -1;
}

void tuneConnection(int fd) {
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  // 5 s idle plus 5 probes 2 s apart make 15 s, the same limit as for unacknowledged data below.
  int idle = 5, interval = 2, count = 5;
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
  // Data sent and never acknowledged gives up as soon.
  unsigned int unacked = 15000;
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacked, sizeof unacked);
}

bool sendFrame(int fd, std::string_view body) {
  // Header and body go out from one buffer, since with TCP_NODELAY a separately sent header could
  // travel as a packet of its own.
  std::string frame = frameHeader(uint32_t(body.size()));
  frame.append(body);
  size_t sent = 0;
  while (sent < frame.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would by
    // default end the process. The call may take only part of the frame, hence the loop.
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sent += size_t(n);
  }
  return true;
}

bool FrameMemory::take(uint64_t bytes) {
  int64_t left = left_.load();
  do {
    // A failed exchange reloads `left`, so the test is repeated on the current value and two
    // threads cannot both take the same last bytes.
    if (left < int64_t(bytes)) return false;
  } while (!left_.compare_exchange_weak(left, left - int64_t(bytes)));
  return true;
}

void FrameMemory::give(uint64_t bytes) { left_ += int64_t(bytes); }

namespace {

// What an address's memory counts of `bytes` held: the first part of every
// request is not counted there, so that a party's large requests never
// hold back its small ones (a log-in, a row).
uint64_t beyondFirstPart(uint64_t bytes) {
  return bytes > kFirstFramePart ? bytes - kFirstFramePart : 0;
}

}  // namespace

bool FrameShare::growTo(uint64_t bytes) {
  if (bytes <= held_) return true;
  const uint64_t more = bytes - held_;
  // Growing from 0 to 64 KiB adds nothing here; from 64 to 128 KiB it adds 64 KiB.
  const uint64_t moreThere = beyondFirstPart(bytes) - beyondFirstPart(held_);
  if (memory_ && !memory_->take(more)) return false;
  if (address_ && moreThere > 0 && !address_->take(moreThere)) {
    // Both memories are charged or neither, because clear() gives back to both according to held_.
    if (memory_) memory_->give(more);
    return false;
  }
  held_ = bytes;
  return true;
}

void FrameShare::clear() {
  if (memory_) memory_->give(held_);
  if (address_) address_->give(beyondFirstPart(held_));
  held_ = 0;
}

FrameRead readFrame(int fd, uint32_t limit, std::chrono::milliseconds timeout, std::string* body,
                    FrameShare* share, std::chrono::milliseconds within, FrameRest* rest) {
  const bool bounded = timeout.count() >= 0 || within.count() >= 0;
  auto deadline = timeout.count() >= 0 ? Clock::now() + timeout : Clock::time_point::max();
  // Stalled rather than TimedOut when the frame's own limit is what passed.
  auto readUntil = [&](char* out, size_t size, Clock::time_point frameBy) {
    const FrameRead r = readExactly(fd, out, size, bounded, std::min(deadline, frameBy));
    return r == FrameRead::TimedOut && frameBy < deadline ? FrameRead::Stalled : r;
  };
  char header[kFrameHeaderBytes];
  // The first byte is read alone because the `within` clock starts when it arrives; idle time
  // between frames does not count against it.
  FrameRead r = readExactly(fd, header, 1, bounded, deadline);
  if (r != FrameRead::Ok) return r;
  const auto frameBy = within.count() >= 0 ? Clock::now() + within : Clock::time_point::max();
  r = readUntil(header + 1, sizeof header - 1, frameBy);
  if (r != FrameRead::Ok) return r;
  const size_t size = frameLength(header);
  // The body is still unread in the stream here, so another readFrame() on this connection would
  // take its bytes for a header.
  if (size > limit) return FrameRead::TooLong;
  size_t got = 0;
  body->clear();
  while (got < size) {
    // `part` is the total to reach, not the step: a 200 KiB body is read up to 64, then 128, then
    // 200 KiB.
    const size_t part = std::min(size, std::max(kFirstFramePart, 2 * got));
    if (share && !share->growTo(part)) {
      // If that body is refused at its last growth, 128 KiB have been read and 72 KiB are left to
      // skip, still under the frame's own deadline.
      if (rest) *rest = FrameRest{size - got, std::min(deadline, frameBy)};
      return FrameRead::NoMemory;
    }
    body->resize(part);
    r = readUntil(body->data() + got, part - got, frameBy);
    if (r != FrameRead::Ok) return r;
    got = part;
  }
  return FrameRead::Ok;
}

FrameRead skipFrameRest(int fd, const FrameRest& rest) {
  char scratch[16 * 1024];
  const bool bounded = rest.by != Clock::time_point::max();
  for (size_t left = rest.bytes; left > 0;) {
    const size_t n = std::min(left, sizeof scratch);
    const FrameRead r = readExactly(fd, scratch, n, bounded, rest.by);
    // The frame has already begun, so running out of time here counts as Stalled.
    if (r != FrameRead::Ok) return r == FrameRead::TimedOut ? FrameRead::Stalled : r;
    left -= n;
  }
  return FrameRead::Ok;
}

}  // namespace xb::served
