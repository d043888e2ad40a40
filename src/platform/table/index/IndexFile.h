// The .NSX file of one table as this process uses it (format in
// IndexFormat.h): reading its tag list and snapshot, appending journal
// entries, replaying the entries other writers appended, compaction's test,
// and writing the file anew. TableState owns one and keeps what the file
// describes (row count, delete flags, tags); replay reaches those through
// JournalTarget. Used by one thread, like TableState.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/index/IndexFormat.h"
#include "platform/table/Status.h"
#include "platform/table/index/TagRuntime.h"

namespace xb {

// What replaying the journal does to the rows the index describes.
class JournalTarget {
 public:
  // Rows known now.
  virtual uint32_t knownRows() const = 0;
  // Takes in rows appended since (from the .DBF row count).
  virtual Status takeInAppended() = 0;
  // Re-reads row recNo (1..knownRows()) and re-keys it in every tag.
  virtual Status reread(uint32_t recNo) = 0;
  // The journal holds an entry that does not decode: rebuild the file.
  virtual Status rebuildIndex() = 0;

 protected:
  ~JournalTarget() = default;
};

class IndexFile {
 public:
  IndexFile() = default;
  // The file at `path`, not opened yet; save() creates it when missing.
  explicit IndexFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  bool isOpen() const { return file_.isOpen(); }
  // Closes the file and forgets the journal read so far.
  void close();

  // Opens the existing file and reads its header and tag list. Fails with
  // NotFound, Corrupt (a header or tag list that does not decode) or
  // IoError; the file then stays open for the caller to close.
  Status open(IndexHeader* header, std::vector<IndexTagEntry>* catalogue);
  // Loads the snapshot described by `header` into *deleted, *rows and the
  // orders of `tags` (compiled from its tag list, in its order), and starts
  // reading the journal after it. Fails with Corrupt when the file is
  // shorter than the snapshot or the snapshot does not decode; what was
  // filled is then partial and must be rebuilt.
  Status loadSnapshot(const IndexHeader& header, const TagList& tags, std::vector<uint8_t>* deleted,
                      uint32_t* rows);

  // Appends a journal entry; nothing while the file is not open.
  Status append(uint32_t recNo, JournalKind kind);
  // Appends one entry of `kind` per row, in one write.
  Status appendAll(const std::vector<uint32_t>& recNos, JournalKind kind);
  // Applies the entries appended since the last call to `target`: rows
  // appended are taken in, every named row re-read; a "replaced" entry
  // switches to the newer file. A damaged entry hands over to
  // target.rebuildIndex(). REQUIRES: open.
  Status replay(JournalTarget& target);
  // Rows a writer began but was not seen done: re-read at every refresh.
  const std::set<uint32_t>& pending() const { return pending_; }
  // Forgets begun writes of the rows after `count` (rows dropped again).
  void forgetPendingAfter(uint32_t count) {
    pending_.erase(pending_.upper_bound(count), pending_.end());
  }
  // True when the journal has grown long enough, against `rows`, to be
  // folded into a new snapshot.
  bool wantsCompaction(uint32_t rows) const;

  // Writes `rows`, `deleted` and every tag of `tags` as a new file for the
  // .DBF of `stamp` (temporary file renamed), marks the old file replaced,
  // and journals into the new one from now on. REQUIRES: every tag built;
  // exclusive use, or the index lock held exclusively. Fails with IoError;
  // the old file then stays in place.
  Status save(uint64_t stamp, uint32_t rows, const std::vector<uint8_t>& deleted,
              const TagList& tags);

 private:
  Status switchToNewFile();

  std::filesystem::path path_;
  FileHandle file_;
  uint64_t journalPos_ = 0;
  uint64_t journalStart_ = 0;
  std::set<uint32_t> pending_;
};

}  // namespace xb
