// A file held by the table engine's open lock without being read as a
// table: nothing is created, rebuilt or removed beside it, and a file that
// is no table at all (text, zero bytes) is held the same way. The runs that
// must only read (the backup) or must delete what may be no table
// (delete-all, leftovers) use it where an engine open would write.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"

namespace data {

class FileHold {
 public:
  // Takes the open lock of `file` and the other engine's mark of an open
  // (OpenMark.h) shared (as a shared open does: no exclusive open, pack or
  // rebuild elsewhere meanwhile) or exclusive (as an exclusive open does:
  // nobody else, this program or the other engine, has it open). Fails with
  // NotFound, IoError or NotExclusive (held elsewhere), holding nothing.
  xb::Status hold(const std::filesystem::path& file, bool exclusive);
  // The table lock on top of a shared hold: every row, waiting at most
  // `wait` for the writers that hold rows. False when it was not granted.
  bool lockRows(std::chrono::milliseconds wait);
  // Lets go of every lock and closes the file.
  void release();
  bool held() const { return handle_.isOpen(); }

 private:
  xb::FileHandle handle_;
};

}  // namespace data
