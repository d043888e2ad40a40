// Reads and appends memo texts of one .SMT file (format in MemoFormat.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"

namespace xb {

class MemoFile {
 public:
  // Writes a new, empty memo file for the rows of `stamp` (truncating).
  static Status create(const std::filesystem::path& path, uint64_t stamp);

  // Opens an existing memo file. *stamp receives the stamp it names.
  Status open(const std::filesystem::path& path, uint64_t* stamp);
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }

  // The text starting at `block`; block 0 is the empty text. A pointer
  // outside the file or to a damaged entry fails with Corrupt.
  Status read(uint32_t block, std::string* text) const;
  // Appends `text` and yields its first block (0 for an empty text).
  // REQUIRES: the caller holds the memo lock (LockScheme.h).
  Status append(std::string_view text, uint32_t* block) const;

 private:
  FileHandle file_;
};

}  // namespace xb
