// The rollback file beside an NSX file (TABLE.NSJ): before a change writes
// anything, the bytes it will overwrite (index pages, the index header
// page, the table's bytes) go here in one write; once the change is
// wholly written the file is emptied. A writer killed between the two
// leaves it "hot": the next process to lock the index writes the bytes back
// (takeBack()), which leaves the files as they were before the change, and
// doing it again after being killed half-way gives the same.
//
// Layout (little-endian):
//   header (64 bytes)
//     0  8  magic "NSXUNDO1"
//     8  8  length of the entries that follow; 0: nothing to take back
//    16  8  check of bytes 24 .. 64 + length (a torn write fails it)
//    24  8  inode of the index file the change wrote
//    32  8  inode of the table file, 0 when the change wrote none of it
//    40  8  index file length before the change
//    48  8  table file length before the change
//    56  8  check of the index header page the change writes
//   entries, back to back
//     0  1  0 index, 1 table (the bytes there before the change), 2 the
//           index header page the change writes, 3 the change's owner
//           (ChangeOwner.h; at most one)
//     1  8  offset in that file (the owner's: of its mark)
//     9  4  n
//    13  n  the bytes; the owner's: 2 bytes k, k bytes of its file's name
//           relative to the index's folder ('/' between folders), its mark
//
// The identity fields tell a rollback left by a change of other files (the
// index rebuilt and renamed over, the table replaced) from one of these:
// such a rollback is emptied, never applied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/ChangeOwner.h"
#include "platform/table/FileHandle.h"
#include "platform/table/MappedPrefix.h"
#include "platform/table/WriteAhead.h"

namespace xb::nsx {

enum class Target : uint8_t { Index = 0, Table = 1 };
// The entry kind that holds the header page a change writes, not a
// before-image: a power cut may leave that page torn between its sectors.
constexpr uint8_t kHeaderAfterEntry = 2;
constexpr uint8_t kOwnerEntry = 3;

struct BeforeImage {
  Target target = Target::Index;
  uint64_t offset = 0;
  std::string bytes;
};

struct RollbackImage {
  uint64_t indexInode = 0;
  uint64_t tableInode = 0;  // 0: no table bytes among the images
  uint64_t indexSize = 0;   // the files' lengths before the change
  uint64_t tableSize = 0;
  uint64_t headerAfter = 0;  // bytesCheck() of the header page written
  std::string headerWritten;  // that page itself; empty in images of older writers
  std::vector<BeforeImage> images;  // the index header page's among them
  ChangeOwner owner;                // its file relative to the index's folder; none for most
};

// A 64-bit check of `bytes`, for torn writes and page identity; not a
// defence against tampering.
uint64_t bytesCheck(std::string_view bytes);

std::string encodeRollback(const RollbackImage& image);
// The same into *out, its buffer kept.
void encodeRollback(const RollbackImage& image, std::string* out);
// False when `bytes` (header and entries) is not one whole image: a torn
// write, an empty file, another kind of file.
bool decodeRollback(std::string_view bytes, RollbackImage* out);

// What a found rollback means for these files.
enum class RollbackFit {
  Apply,      // left by a change of these very files: take it back
  Discard,    // left by a change of other files (replaced since): not theirs
  Outdated,   // left by a change of these files that someone wrote over since
              // (another engine keeps no rollback): it can no longer be
              // taken back, and the index may disagree with its table
  NeedTable,  // it holds table bytes but no table file is at hand
};
// `headerNow` is the index header page as it reads now: a change killed
// before its header write leaves the before-image there, one killed later
// the page the change wrote, and the folder's machine losing its power in
// the middle of that write each 512-byte sector of it from one or the other.
// Anything else was written by someone since (Outdated). `ownerEnded`
// (the image's owner no longer works, ChangeOwner.h): the change was on the
// disk whole before, so the image is not these files' (Discard), unless the
// header page is still the one it had before the change (a writer killed
// before it wrote the header).
RollbackFit fitOf(const RollbackImage& image, uint64_t indexInode, std::string_view headerNow,
                  uint64_t tableInode, bool ownerEnded = false);

// Writes every before-image back (the index header page last) and cuts
// each file back to its length before the change. Idempotent.
// REQUIRES: the index's exclusive lock; `table` set when the image holds
// table bytes.
Status takeBack(const RollbackImage& image, const FileHandle& index, const FileHandle* table);

class RollbackFile {
 public:
  // Opens the file at `path`; with `create`, a missing one is made empty
  // and its name put on the disk (its images guard the index's bytes).
  // `readOnly` (or a file this user may not write) opens it for reading
  // only: it tells whether a change is left, nothing more.
  // Fails with NotFound (missing, not `create`) or IoError.
  // REQUIRES for `create`: the index's exclusive lock, so that no two
  // processes make it at once; not `readOnly`.
  Status open(const std::filesystem::path& path, bool create, bool readOnly = false);
  bool isOpen() const { return file_.isOpen(); }
  void close();

  // Whether the file holds a change to take back: asked at every lock of
  // the index, so its first bytes are looked at through a mapping once the
  // file holds them (MappedPrefix.h), else read.
  Status hot(bool* out);
  // The image held, *whole false when there is none or it is torn.
  Status load(RollbackImage* out, bool* whole) const;
  // Writes `image` over what the file held, in one write.
  Status store(const RollbackImage& image) const;
  // Marks the file empty (its length and check fields zeroed).
  Status clear() const;
  // Waits until what the file holds is on the disk, and `ahead` (unless
  // null) with it, those flushes asked together.
  Status sync(WriteAhead* ahead = nullptr) const {
    return ahead ? ahead->flushWith({&file_}) : file_.sync();
  }

 private:
  FileHandle file_;
  MappedPrefix head_;
  bool headTried_ = false;  // mapped once the file was long enough, or not mappable
  mutable std::string encoded_;  // the last image stored, its buffer kept for the next
};

}  // namespace xb::nsx
