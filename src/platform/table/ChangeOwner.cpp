// The owner of this thread's index changes, and the look at its mark.
#include "platform/table/ChangeOwner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace xb {

namespace {

thread_local ChangeOwner gOwner;

// What `file` holds at `offset` is `mark`; a file that cannot be read for
// another reason than its absence counts as holding it.
bool holdsMark(const std::filesystem::path& file, uint64_t offset, const std::string& mark,
               bool* missing) {
  // The name comes from a file of the shared folder: never wait on a pipe
  // or a device it may name, nor read one.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  *missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
  if (fd < 0) return !*missing;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return true;
  }
  std::string now(mark.size(), '\0');
  const ssize_t got = ::pread(fd, now.data(), now.size(), off_t(offset));
  ::close(fd);
  if (got < 0) return true;
  return size_t(got) == now.size() && now == mark;
}

}  // namespace

OwnedChanges::OwnedChanges(ChangeOwner owner) : previous_(std::move(gOwner)) {
  gOwner = std::move(owner);
}

OwnedChanges::~OwnedChanges() { gOwner = std::move(previous_); }

const ChangeOwner& currentChangeOwner() { return gOwner; }

bool ownerWorks(const std::filesystem::path& folder, const ChangeOwner& owner) {
  const std::filesystem::path file = folder / owner.file;
  bool missing = false;
  const bool holds = holdsMark(file, owner.offset, owner.mark, &missing);
  if (!missing) return holds;
  std::filesystem::path setAside = file;
  setAside.replace_extension(".BAD");
  return holdsMark(setAside, owner.offset, owner.mark, &missing);
}

}  // namespace xb
