// A before-image its writer wrote and left to flush (a unit's intent
// record, data/units), handed to the row write it guards: the image must be
// on the disk before the row's bytes could stay there without another
// before-image, and the row write knows when that is. A change of a table
// with an index keeps the before-images of the bytes it writes in the
// index's rollback file, on the disk before its first write, until it
// empties that file (nsx::NsxFile::endChange()): it flushes this image
// together with its own files before the emptying. A table without an
// index has no such file: it flushes this image alone before its first
// byte. Not owned: the file must stay open while the row is written.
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
