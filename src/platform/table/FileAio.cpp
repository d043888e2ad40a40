// The thread's AIO context and one batch run on it.
#include "platform/table/FileAio.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xb::aio {

namespace {

// This process's id without a system call at every batch: a child forked
// learns its own.
pid_t gProcess = 0;

pid_t thisProcess() {
  static const bool told = [] {
    gProcess = ::getpid();
    return ::pthread_atfork(nullptr, nullptr, [] { gProcess = ::getpid(); }) == 0;
  }();
  return told ? gProcess : ::getpid();
}

// This thread's AIO context, made at the first batch. A child process
// after fork() does not share it: it makes its own.
class Context {
 public:
  ~Context() {
    if (id_ != 0 && owner_ == thisProcess()) ::syscall(SYS_io_destroy, id_);
  }
  // Gives the context up, waiting for what it still has in flight; batches
  // are not tried again in this process.
  void drop() {
    if (id_ != 0) ::syscall(SYS_io_destroy, id_);
    id_ = 0;
  }
  // The context, or 0 when the kernel offers none.
  aio_context_t get() {
    const pid_t pid = thisProcess();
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

thread_local Context tContext;

}  // namespace

bool run(iocb* blocks, long n, int64_t* results) {
  const aio_context_t ctx = tContext.get();
  if (ctx == 0) return false;
  iocb* list[kBatch];
  for (long i = 0; i < n; ++i) {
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
      tContext.drop();  // returns once nothing is left in flight
      return false;
    }
    for (long e = 0; e < r; ++e) results[events[e].data] = events[e].res;
    reaped += r;
  }
  return submitted == n;
}

iocb transfer(int fd, uint16_t opcode, const void* buffer, size_t n, uint64_t offset) {
  iocb block;
  std::memset(&block, 0, sizeof block);
  block.aio_fildes = uint32_t(fd);
  block.aio_lio_opcode = opcode;
  block.aio_buf = uint64_t(reinterpret_cast<uintptr_t>(buffer));
  block.aio_nbytes = n;
  block.aio_offset = int64_t(offset);
  return block;
}

}  // namespace xb::aio
