// A tag's shown order over its ascending tree.
#include "platform/table/index/TagCursor.h"

namespace xb {

Status TagCursor::first() { return descending_ ? cursor_.last() : cursor_.first(); }
Status TagCursor::last() { return descending_ ? cursor_.first() : cursor_.last(); }
Status TagCursor::next() { return descending_ ? cursor_.prev() : cursor_.next(); }
Status TagCursor::prev() { return descending_ ? cursor_.next() : cursor_.prev(); }

Status TagCursor::seek(std::string_view prefix, bool after) {
  if (!descending_) return cursor_.seekPrefix(prefix, after);
  // Shown from the largest key down: the first shown entry at or after the
  // prefix is the tree's last entry whose prefix is not above it.
  Status s = cursor_.seekPrefix(prefix, !after);
  if (!s) return s;
  return cursor_.valid() ? cursor_.prev() : cursor_.last();
}

Status TagCursor::locate(std::string_view key, uint32_t recNo) {
  Status s = cursor_.seek(key, recNo);
  if (!s || !descending_) return s;
  if (cursor_.valid() && cursor_.key() == key && cursor_.recNo() == recNo) return s;
  return cursor_.valid() ? cursor_.prev() : cursor_.last();
}

}  // namespace xb
