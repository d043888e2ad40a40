// Many positional reads of one file in a few system calls (Linux AIO).
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/table/FileHandle.h"

namespace xb {

namespace {

// Reads of the page cache through AIO run inside io_submit() itself: a
// batch costs two system calls whatever its size.
constexpr long kBatch = 128;

// This thread's AIO context, made at the first batch. A child process
// after fork() does not share it: it makes its own.
class AioContext {
 public:
  ~AioContext() {
    if (id_ != 0 && owner_ == ::getpid()) ::syscall(SYS_io_destroy, id_);
  }
  // Gives the context up, waiting for what it still reads; batches are
  // not tried again in this process.
  void drop() {
    if (id_ != 0) ::syscall(SYS_io_destroy, id_);
    id_ = 0;
  }
  // The context, or 0 when the kernel offers none.
  aio_context_t get() {
    pid_t pid = ::getpid();
    if (owner_ != pid) {
      id_ = 0;
      owner_ = pid;
      if (::syscall(SYS_io_setup, kBatch, &id_) != 0) id_ = 0;
    }
    return id_;
  }

 private:
  aio_context_t id_ = 0;
  pid_t owner_ = 0;
};

thread_local AioContext tContext;

// Submits pieces [0, n) and waits for them; marks each piece that came
// back whole in `done`. False when the batch could not be submitted.
bool readBatch(aio_context_t ctx, int fd, const FileHandle::Piece* pieces, long n, bool* done) {
  iocb blocks[kBatch];
  iocb* list[kBatch];
  for (long i = 0; i < n; ++i) {
    std::memset(&blocks[i], 0, sizeof blocks[i]);
    blocks[i].aio_fildes = uint32_t(fd);
    blocks[i].aio_lio_opcode = IOCB_CMD_PREAD;
    blocks[i].aio_buf = uint64_t(reinterpret_cast<uintptr_t>(pieces[i].out));
    blocks[i].aio_nbytes = pieces[i].n;
    blocks[i].aio_offset = int64_t(pieces[i].offset);
    blocks[i].aio_data = uint64_t(i);
    list[i] = &blocks[i];
  }
  long submitted = 0;
  while (submitted < n) {
    long r = ::syscall(SYS_io_submit, ctx, n - submitted, list + submitted);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      break;
    }
    submitted += r;
  }
  // Whatever was submitted is waited for: its buffers are the caller's.
  io_event events[kBatch];
  for (long reaped = 0; reaped < submitted;) {
    long r =
        ::syscall(SYS_io_getevents, ctx, submitted - reaped, submitted - reaped, events, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      tContext.drop();  // returns once nothing is left to write our buffers
      return false;
    }
    for (long e = 0; e < r; ++e) {
      long i = long(events[e].data);
      done[i] = events[e].res == int64_t(pieces[i].n);
    }
    reaped += r;
  }
  return submitted == n;
}

}  // namespace

Status FileHandle::readEach(const std::vector<Piece>& pieces) const {
  aio_context_t ctx = pieces.size() > 1 ? tContext.get() : 0;
  for (size_t first = 0; first < pieces.size(); first += size_t(kBatch)) {
    long n = long(std::min(pieces.size() - first, size_t(kBatch)));
    bool done[kBatch] = {};
    if (ctx != 0 && !readBatch(ctx, fd_, pieces.data() + first, n, done)) ctx = 0;
    // Pieces not read whole (end of file, an error, no batches) are read
    // one by one, which tells why.
    for (long i = 0; i < n; ++i) {
      const Piece& p = pieces[first + size_t(i)];
      if (done[i]) continue;
      Status s = readAt(p.offset, p.n, p.out);
      if (!s) return s;
    }
  }
  return Status::ok();
}

}  // namespace xb
