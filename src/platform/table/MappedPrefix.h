// The first bytes of a file seen through a read-only shared mapping, for a
// read repeated too often to pay a system call each (an index's header
// page, looked at by every positioning call; a table's rows, one read by
// every seek): a copy from it sees what any process last wrote there, as
// a read would. Mapped only on a local disk:
// on a network share another PC's writes need not reach a mapping, and
// callers read the file instead (copy() fails). A copy that touches bytes
// the file no longer has (another program cut it short under the mapping)
// fails instead of ending the process.
#pragma once

#include <cstddef>

namespace xb {

class MappedPrefix {
 public:
  MappedPrefix() = default;
  ~MappedPrefix() { unmap(); }
  MappedPrefix(MappedPrefix&& other) noexcept;
  MappedPrefix& operator=(MappedPrefix&& other) noexcept;
  MappedPrefix(const MappedPrefix&) = delete;
  MappedPrefix& operator=(const MappedPrefix&) = delete;

  // Maps the first `length` bytes of open file `fd` when it lies on a local
  // disk and holds them; otherwise leaves it unmapped.
  void map(int fd, size_t length);
  // map() of every byte the file holds now (nothing when it is empty).
  void mapWhole(int fd);
  void unmap();
  bool mapped() const { return at_ != nullptr; }
  size_t length() const { return length_; }

  // Copies n bytes at offset into out; false when unmapped, beyond the
  // mapping, or the file no longer holds them (then it unmaps: the file is
  // read from there on).
  bool copy(size_t offset, size_t n, char* out);

 private:
  char* at_ = nullptr;
  size_t length_ = 0;
};

}  // namespace xb
