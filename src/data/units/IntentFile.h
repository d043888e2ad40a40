// One intent file on disk (IntentFormat.h), held under an exclusive lock on
// the file for as long as this object lives: the lock is how other PCs tell
// a unit at work (lock refused) from one abandoned by a dead process (lock
// granted). The lock is an open-file-description lock, so it dies with the
// process, and two objects of one process exclude each other too.
//
// Owns its descriptor; closing (or destroying) releases the lock and leaves
// the file where it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/units/IntentFormat.h"
#include "platform/table/Status.h"

namespace data {

// <dataFolder>/UNDO, where intent files live. It exists only while one does.
std::filesystem::path undoFolderOf(const std::filesystem::path& dataFolder);

class IntentFile {
 public:
  IntentFile() = default;
  ~IntentFile();
  IntentFile(const IntentFile&) = delete;
  IntentFile& operator=(const IntentFile&) = delete;

  // Makes a new intent file with a name no other process or PC uses, locks
  // it and writes its header; the file and its name in the folder are on
  // disk when this returns. Fails with IoError (nothing left behind) naming
  // `savedTable`, the table whose save needs the file: the office knows no
  // intent files.
  xb::Status create(const std::filesystem::path& dataFolder,
                    const std::filesystem::path& savedTable);

  // Takes the lock of an existing file. False when its owner still holds it,
  // or when the file is gone or was replaced (its owner removed it at its
  // commit point); nothing is then held.
  bool claim(const std::filesystem::path& file);

  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

  // Appends one record and flushes it to disk; a failure names the record's
  // table. REQUIRES: created.
  xb::Status append(const intent::Record& record);
  // The whole file. REQUIRES: open.
  xb::Status readAll(std::string* bytes) const;
  // Removes the file, flushes the folder (so the removal survives a crash),
  // removes the UNDO folder when it is left empty, and releases the lock.
  // For a unit this is the commit point.
  xb::Status remove();
  // Renames the file to <name>.BAD beside it, so it is never applied, and
  // releases the lock.
  xb::Status setAside();
  void close();

 private:
  bool lockAndCheck(const std::filesystem::path& file);

  int fd_ = -1;
  std::filesystem::path path_;
  std::filesystem::path savedTable_;  // what a failure names, when created here
  uint64_t size_ = 0;
};

}  // namespace data
