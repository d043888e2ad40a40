// Who the index changes of this thread belong to. A writer that ends its
// work on the disk later on its own (a unit of work of the data layer, at
// its commit point) names, while it changes rows, a file of its own and the
// bytes that file holds at an offset for as long as that work goes on. The
// rollback image of such a change (index/nsx/NsxRollback.h) is looked at
// again only when a crash left it behind: once the owner's file no longer
// holds the mark, the work ended, so the change was on the disk whole
// before, and the image is dropped instead of taken back, unless the change
// never wrote its header page (nothing it guards written yet). So the
// owner need not flush the emptied rollback file at its end. Whoever ends
// a work that did not end on its own (its rollback, the recovery of a dead
// writer's) settles first the index of every table the work's records
// name (Table::settleIndex()), so that no image of a change left half done
// outlives its owner: the owner's mark and its record of the change are on
// the disk before any byte the image guards is written (they go with the
// image's own flush, WriteAhead.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace xb {

struct ChangeOwner {
  std::filesystem::path file;  // empty: no owner
  uint64_t offset = 0;
  std::string mark;  // what `file` holds at `offset` while the work goes on
  bool operator==(const ChangeOwner&) const = default;
};

// While one lives, the index changes this thread makes name `owner`.
class OwnedChanges {
 public:
  explicit OwnedChanges(ChangeOwner owner);
  ~OwnedChanges();
  OwnedChanges(const OwnedChanges&) = delete;
  OwnedChanges& operator=(const OwnedChanges&) = delete;

 private:
  ChangeOwner previous_;
};

// The owner of this thread's changes now (an empty file: none).
const ChangeOwner& currentChangeOwner();

// Whether the work of `owner` goes on: its file (relative to `folder`, or
// absolute) holds its mark at its offset. A file that is missing, shorter
// or holds other bytes there tells an ended work; one that cannot be read
// for another reason, or is no plain file, counts as going on, and so does a missing file whose
// namesake with the extension .BAD (a file set aside as damaged, whose
// work nobody could end) holds the mark.
bool ownerWorks(const std::filesystem::path& folder, const ChangeOwner& owner);

}  // namespace xb
