// Flushing a writer's before-image with the row write it guards.
#include "platform/table/WriteAhead.h"

namespace xb {

Status WriteAhead::flush() {
  if (flushed()) return Status::ok();
  Status s = file_->sync();
  if (s) file_ = nullptr;
  return s;
}

Status WriteAhead::flushWith(std::vector<const FileHandle*> files) {
  if (!flushed()) files.push_back(file_);
  Status s = FileHandle::syncTogether(files);
  if (s) file_ = nullptr;
  return s;
}

}  // namespace xb
