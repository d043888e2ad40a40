// Reads and appends memo values of one .SMT file (format in MemoFormat.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/memo/MemoFormat.h"
#include "platform/table/Status.h"

namespace xb {

class MemoFile {
 public:
  // Writes a new, empty memo file for the rows of `stamp` (truncating).
  static Status create(const std::filesystem::path& path, uint64_t stamp);

  // Opens an existing memo file. *stamp receives the stamp it names (0 when
  // another engine made it). A file that is not a memo file of this layout
  // fails with Corrupt. `readOnly`, or a file that cannot be opened for
  // writing, opens it for reading only (append() then fails).
  Status open(const std::filesystem::path& path, uint64_t* stamp, bool readOnly = false);
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }
  const std::filesystem::path& path() const { return file_.path(); }
  int fd() const { return file_.fd(); }

  // The bytes `ref` points to; none is the empty value. A value reaching
  // into the header or past the end of the file fails with Corrupt, the
  // bytes of it the file holds (if any) left in *bytes.
  Status read(const MemoRef& ref, std::string* bytes) const;
  // Appends `values`, each on a block boundary, in one write past every
  // block in use, then moves the header's next free block past them, and
  // waits until both are on the disk; yields where each lies (none for no
  // bytes), in order. REQUIRES: the caller
  // holds the memo lock (LockScheme.h).
  struct Value {
    uint16_t type;
    std::string_view bytes;
  };
  Status append(const std::vector<Value>& values, std::vector<MemoRef>* refs) const;
  Status append(uint16_t type, std::string_view bytes, MemoRef* ref) const;

 private:
  FileHandle file_;
};

}  // namespace xb
