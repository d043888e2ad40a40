// Guarded copies from a shared mapping: SIGBUS (a page the file no longer
// has) inside a copy ends only that copy.
#include "platform/table/MappedPrefix.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace xb {

namespace {

// File systems whose pages every process on this machine shares: ext2-4,
// XFS, Btrfs, tmpfs, F2FS, ZFS, overlay.
bool onLocalDisk(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53ul:
    case 0x58465342ul:
    case 0x9123683Eul:
    case 0x01021994ul:
    case 0xF2F52010ul:
    case 0x2FC12FC1ul:
    case 0x794C7630ul:
      return true;
    default:
      return false;
  }
}

thread_local sigjmp_buf* tCopying = nullptr;
struct sigaction gBefore {};

// A fault inside a guarded copy goes back to it; any other is handled as
// it was before this handler came.
void onBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* copying = tCopying) {
    tCopying = nullptr;
    siglongjmp(*copying, 1);
  }
  if ((gBefore.sa_flags & SA_SIGINFO) != 0 && gBefore.sa_sigaction) {
    gBefore.sa_sigaction(signal, info, context);
  } else if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN && gBefore.sa_handler) {
    gBefore.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
  }
}

void guardOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction guard {};
    guard.sa_sigaction = onBusError;
    // Not blocked while handled: the jump back leaves the mask as it was,
    // with no system call to save it at every copy.
    guard.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&guard.sa_mask);
    ::sigaction(SIGBUS, &guard, &gBefore);
  });
}

// memcpy that returns false instead of faulting on a page gone from the file.
bool guardedCopy(char* out, const char* from, size_t n) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) return false;
  tCopying = &jump;
  // The compiler must not move the copy out from between the two stores.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(out, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tCopying = nullptr;
  return true;
}

}  // namespace

MappedPrefix::MappedPrefix(MappedPrefix&& other) noexcept
    : at_(std::exchange(other.at_, nullptr)), length_(std::exchange(other.length_, 0)) {}

MappedPrefix& MappedPrefix::operator=(MappedPrefix&& other) noexcept {
  if (this != &other) {
    unmap();
    at_ = std::exchange(other.at_, nullptr);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

void MappedPrefix::map(int fd, size_t length) {
  unmap();
  struct stat st {};
  if (length == 0 || ::fstat(fd, &st) != 0 || uint64_t(st.st_size) < length || !onLocalDisk(fd)) {
    return;
  }
  void* at = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) return;
  guardOnce();
  at_ = static_cast<char*>(at);
  length_ = length;
}

void MappedPrefix::mapWhole(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    unmap();
    return;
  }
  map(fd, size_t(st.st_size));
}

void MappedPrefix::unmap() {
  if (at_) ::munmap(at_, length_);
  at_ = nullptr;
  length_ = 0;
}

bool MappedPrefix::copy(size_t offset, size_t n, char* out) {
  if (!at_ || offset > length_ || n > length_ - offset) return false;
  if (guardedCopy(out, at_ + offset, n)) return true;
  unmap();
  return false;
}

}  // namespace xb
