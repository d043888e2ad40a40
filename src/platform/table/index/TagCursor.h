// A place in one tag's order as the table shows it: the tree's own order,
// or that order reversed for a descending tag (the file keeps every tree
// ascending). Keys are the stored bytes in both.
//
// A cursor reads pages through the tag's tree; it is valid only while the
// index file is not changed (the engine re-finds its place by key and row
// number after any change). Used by one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/table/index/nsx/NsxTree.h"
#include "platform/table/Status.h"

namespace xb {

class TagCursor {
 public:
  TagCursor(const nsx::Tree* tree, bool descending) : cursor_(tree), descending_(descending) {}
  // This cursor turned to `tree`, nowhere yet, keeping its buffers for the
  // next positioning call.
  TagCursor&& retarget(const nsx::Tree* tree, bool descending) && {
    cursor_.retarget(tree);
    descending_ = descending;
    return std::move(*this);
  }

  Status first();
  Status last();
  // The first entry, in the shown order, whose key over prefix.size() bytes
  // comes at or after `prefix` (after it, with `after`).
  Status seek(std::string_view prefix, bool after = false);
  // The entry (key, recNo), or the first entry after where it would stand.
  Status locate(std::string_view key, uint32_t recNo);
  Status next();
  Status prev();

  bool valid() const { return cursor_.valid(); }
  // REQUIRES: valid().
  std::string_view key() const { return cursor_.key(); }
  uint32_t recNo() const { return cursor_.recNo(); }
  bool descending() const { return descending_; }

 private:
  nsx::Cursor cursor_;
  bool descending_;
};

}  // namespace xb
