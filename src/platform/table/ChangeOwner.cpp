// The owner of this thread's index changes, and the look at its mark.
#include "platform/table/ChangeOwner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace xb {

namespace {

thread_local ChangeOwner gOwner;

}  // namespace

OwnedChanges::OwnedChanges(ChangeOwner owner) : previous_(std::move(gOwner)) {
  gOwner = std::move(owner);
}

OwnedChanges::~OwnedChanges() { gOwner = std::move(previous_); }

const ChangeOwner& currentChangeOwner() { return gOwner; }

bool ownerWorks(const std::filesystem::path& folder, const ChangeOwner& owner) {
  const std::filesystem::path file = folder / owner.file;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno != ENOENT && errno != ENOTDIR;
  std::string now(owner.mark.size(), '\0');
  const ssize_t got = ::pread(fd, now.data(), now.size(), off_t(owner.offset));
  ::close(fd);
  if (got < 0) return true;
  return size_t(got) == now.size() && now == owner.mark;
}

}  // namespace xb
