// A before-image its writer wrote and left to flush (a unit's intent
// record, data/units), handed to the row write it guards: the image must be
// on the disk before the row's bytes could stay there without another
// before-image, and the row write knows when that is. A change of a table
// with an index flushes it together with the before-images of its own
// rollback file, before its first write (nsx::NsxFile::endChange()): the
// rollback image of a change that names its owner is dropped once the
// owner ended (ChangeOwner.h), so the owner's record of the change must be
// there as early as the image. A table without an index flushes it alone
// before its first byte. Not owned: the file must stay open while the row
// is written.
#pragma once

#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"

namespace xb {

class WriteAhead {
 public:
  WriteAhead() = default;  // nothing to flush
  explicit WriteAhead(const FileHandle& file) : file_(&file) {}

  // Whether nothing of it is left to flush.
  bool flushed() const { return file_ == nullptr; }
  // Flushes it alone, unless it is flushed. Fails with the flush's error.
  Status flush();
  // Flushes `files` and it (unless it is flushed), asked of the disk
  // together (FileHandle::syncTogether()). Fails with the first error.
  Status flushWith(std::vector<const FileHandle*> files);

 private:
  const FileHandle* file_ = nullptr;  // null once flushed
};

}  // namespace xb
