// What every cursor of one table in this process shares: the open files,
// the layout, the row count and the index tags, whose trees live as pages
// in the .NSX file and are read on demand. One object per table file and
// thread (cursors find it through acquire()), used by that thread only:
// cursors on other threads see each other as cursors of other processes do.
//
// The .DBF is the truth and the .NSX keeps every tag of it current: each
// write of rows is one change of the index file (its keys, the rows and the
// header count together, all or nothing, see nsx::NsxFile), which moves the
// file's update counter. A reader holds the index file's lock shared while
// it reads pages (beginRead()); a counter moved since it last looked tells
// it that another process wrote, and what it read ahead is dropped.
//
// A unique tag keeps one entry per key, as the other engine does: built,
// the first row of each key; after writes, the row that took the key first
// (a key already there is not added again, and a key whose row moved away
// is not handed to another row until the tag is built anew).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/CoarseClock.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/MappedPrefix.h"
#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/index/TagRuntime.h"
#include "platform/table/memo/MemoFile.h"
#include "platform/table/Schema.h"
#include "platform/table/WriteAhead.h"
#include "platform/table/Status.h"

namespace xb {

class TableState : public std::enable_shared_from_this<TableState> {
 public:
  // The state of the table whose .DBF `dbf` is open at `path` (any
  // descriptor of that file), shared with other cursors of this process.
  // `readOnly` opens its files for reading only; a cursor that may write
  // never shares a read-only state. The memo and index files carry the
  // open's mark (locks/OpenMark.h), `exclusive` for the one cursor of an
  // exclusive open, so that no other program opens them meanwhile. Fails
  // with NotExclusive when another program's mark refuses it.
  static Status acquire(const std::filesystem::path& path, const FileHandle& dbf, bool readOnly,
                        bool exclusive, std::shared_ptr<TableState>* out);
  ~TableState();

  const std::filesystem::path& dbfPath() const { return dbfPath_; }
  // The files are open for reading only: the state never writes them (an
  // index it cannot trust is rebuilt in a private file of its own).
  bool readOnly() const { return readOnly_; }
  const DbfHeader& header() const { return header_; }
  const FileHandle& dbf() const { return dbf_; }
  uint32_t rowLength() const { return header_.rowLength; }
  uint64_t rowOffset(uint32_t recNo) const {
    return header_.headerLength + uint64_t(recNo - 1) * header_.rowLength;
  }

  // Rows known after the last refresh.
  uint32_t rowCount() const { return rows_; }

  // Catches up with other processes (and this one's other cursors): the
  // row count, and every change since told by the index file's counter;
  // builds tags added since the last call.
  Status refresh();
  // Whether refresh() may find a change a dead writer left in the index,
  // to take back before the row count is read; looked at without the
  // index's lock, so a live writer's change counts too.
  bool changeMayBeLeft() { return index_.isOpen() && index_.changeMayBeLeft(); }
  // refresh(), and the header count read whatever the counter says: for
  // whoever took the whole table, who must see every row.
  Status refreshWithCount();
  // The row count in the .DBF header now, but never more than the whole
  // rows the file holds (see setDamageNotice()); `claimed` (optional) gets
  // the header's own count. `end` (optional) gets the table's end when the
  // read that checks the count finds it (the file ends within two bytes
  // after the last row), else is left empty: for an append, under the
  // append lock, to tell its change (Change::appendsAt()).
  Status readRowCount(uint32_t* count, uint32_t* claimed = nullptr,
                      std::optional<nsx::NsxFile::TableEnd>* end = nullptr) const;
  // Writes the header row count and today's date. REQUIRES: the append lock.
  Status writeRowCount(uint32_t count) const;
  // Takes note of row recNo that this process just appended with `row`.
  Status noteAppended(uint32_t recNo, const char* row);
  // Forgets the rows after `count` (a dropped append).
  void forgetRowsAfter(uint32_t count);
  // Row recNo's bytes as the file holds them now; on a local disk copied
  // from a mapping of the file (no system call), else read.
  Status readRow(uint32_t recNo, char* out) const;

  // --- Row walk --------------------------------------------------------------
  // How many bytes of rows a scan reads at once: few reads, bounded memory.
  static constexpr size_t kScanBytes = size_t(4) << 20;
  using ChunkFn = std::function<Status(uint32_t first, uint32_t count, const char* rows)>;
  using RowFn = std::function<void(uint32_t recNo, const char* row)>;
  // Every scan of the rows goes through here: reads rows first..last
  // (1-based, inclusive) from the .DBF in chunks of at most kScanBytes and
  // hands each chunk to `each`: its first record number, its row count and
  // the rows' bytes, valid until `each` returns. Stops at the first failed
  // read or failure `each` returns, and returns it; a range beyond the end
  // of the file fails with Corrupt, unless the header now counts fewer rows
  // than `last` (another cursor dropped them since the caller counted, see
  // Table::dropLastRow()): the pass then ends at the table's end. Nothing is read when first > last.
  // `buffer` (optional) is where the rows are read, kept from call to call
  // so that its memory is not filled anew. A pass reports its progress
  // (ScanProgress.h) unless `report` is false (a walk's read-ahead).
  Status forEachChunk(uint32_t first, uint32_t last, const ChunkFn& each,
                      std::string* buffer = nullptr, bool report = true) const;
  // The same, one row at a time.
  Status forEachRow(uint32_t first, uint32_t last, const RowFn& each,
                    std::string* buffer = nullptr) const;

  // Memo file; fails with NotFound when the layout has no memo field.
  bool hasMemo() const { return memo_.isOpen(); }
  const MemoFile& memo() const { return memo_; }

  // --- Index ---------------------------------------------------------------
  bool hasIndexFile() const { return index_.isOpen(); }
  const TagList& tags() const { return tags_; }
  // Stored key of `row` for `tag` and whether the row satisfies the tag's
  // condition.
  static void keyOf(const TagRuntime& tag, const char* row, std::string* key, bool* member);

  // Reading the trees: the index file's lock held shared from the first
  // beginRead() to the matching last endRead(), caught up with other
  // processes at the first. Without an index file it is refresh().
  Status beginRead();
  // beginRead(), or, within kWalkPause of the last one, an optimistic read
  // (*unlocked set; nsx::NsxFile::beginOptimisticRead()): it may fail with
  // LockBusy, and the call is then repeated after a beginRead().
  Status beginReadOptimistic(bool* unlocked);
  void endRead();
  // A long walk's steps may go on what the last beginRead() saw without
  // the index's lock: while it was less than kWalkPause (on the coarse
  // clock: up to one of its ticks, a few ms) and kWalkBatch steps ago
  // (counted here), and only on pages it cached (see readCachedOnly()).
  // Another process's commit reaches such a walk within that many steps
  // or that tick; this process's own writes at once (indexVersion()).
  static constexpr uint32_t kWalkBatch = 1024;
  static constexpr std::chrono::microseconds kWalkPause{1000};
  bool mayStepUnlocked();
  void readCachedOnly(bool on) { index_.readCachedOnly(on); }
  // Changes since the index was last read in this process: a tree read
  // before is not valid after a different value.
  uint64_t indexVersion() const { return indexVersion_; }
  // Reads the tag's header again when another process changed the file
  // since it was last read. REQUIRES: the index held (beginRead() or a
  // Change begun).
  Status freshTree(const TagRuntime& tag);
  // Handles a failed tree read: a damaged index is rebuilt (once no read
  // is held, at the next beginRead()), and the failure passed on.
  Status afterTreeFailure(Status failure);
  bool indexDamaged() const { return damaged_; }
  // How many rows are marked deleted, when this engine's note in the index
  // still tells it (no other engine changed the index since).
  // REQUIRES: the index held (beginRead() or a Change begun).
  std::optional<uint32_t> deletedRows() const;

  // --- Writing rows ----------------------------------------------------------
  // One write of rows with their keys: the rows' new bytes, the header count
  // of an append or a dropped row, and every tag's entries, all or nothing.
  // REQUIRES: the rows' locks (or the append lock for a new row); no
  // beginRead() held.
  class Change {
   public:
    explicit Change(TableState& st) : st_(st) {}
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    // Takes the index file's lock exclusively and catches up.
    Status begin();
    // Row recNo gets `after` (rowLength() bytes), or leaves the tags (null):
    // its keys move from those of its bytes in the file now (none for a row
    // beyond the header count).
    Status put(uint32_t recNo, const char* after);
    // The header count becomes `count` (with today's date) and the file
    // ends after its last row.
    void setRowCount(uint32_t count);
    // The table's end as readRowCount() found it for the row appended,
    // under the append lock held since. REQUIRES: begin() succeeded.
    void appendsAt(const nsx::NsxFile::TableEnd& end);
    // Writes everything and lets go of the lock; afterwards every cursor of
    // this process sees the rows. `ahead` (optional) is the caller's own
    // before-image of the rows, flushed before their bytes could stay on
    // the disk without another (WriteAhead.h).
    Status commit(WriteAhead* ahead = nullptr);

   private:
    // The trees read again from the file when next used.
    void landedNothing();

    TableState& st_;
    bool begun_ = false;
    bool done_ = false;
    std::vector<nsx::NsxFile::TableWrite> writes_;
    std::vector<uint32_t> changed_;  // rows written, for the notes after
    uint32_t count_ = 0;
    bool countSet_ = false;
    std::optional<uint32_t> deleted_;  // deleted rows after the change, when known
  };

  // --- Changes, for cursors that keep what they read ahead ---------------------
  struct ChangeMark {
    uint64_t epoch = 0;  // counts replacements of all rows (pack, zap, rebuild,
                         // another process's write)
    uint64_t count = 0;  // counts rows this process changed
  };
  ChangeMark changeMark() const { return {epoch_, changes_}; }
  // Calls each(recNo) for every row this process changed or dropped since
  // `mark` (a row may come more than once). False, calling nothing, when
  // that is no longer known: all rows were replaced since, another process
  // wrote, or more rows changed than are remembered; whatever was read
  // before `mark` is then stale. Rows appended since are not named: they
  // lie beyond what was read.
  bool changedSince(const ChangeMark& mark, const std::function<void(uint32_t)>& each) const;

  // Adds a tag (replacing one of the same name). Its rows are keyed, with
  // other tags added meanwhile, and the .NSX written anew (temporary file
  // renamed) by saveIndex(), at the latest at the next refresh.
  // REQUIRES: exclusive use.
  Status addTag(const TagDef& def);
  bool indexUnsaved() const { return indexUnsaved_; }
  // Keys the tags added since the .NSX was written from the rows and writes
  // the .NSX anew (temporary file renamed): the tags it holds stay as they
  // are there, unless one of them was replaced, when every tag is keyed.
  // REQUIRES: exclusive use, or no beginRead() held.
  Status saveIndex();

  // Reopens every file after pack or zap replaced them. REQUIRES: exclusive.
  Status reopenAfterReplace(const FileHandle& dbf);

 private:
  TableState() = default;
  Status openFiles();
  Status openDbf();
  Status openMemo();
  Status openIndex();
  // Marks the open of the memo or index file on `fd` (see acquire()).
  Status markOpen(int fd, const std::filesystem::path& path) const;
  // Compiles the tags the index file lists; Corrupt when one does not fit
  // this table (its key is not this layout's, its width or type differ),
  // the tags known before then left as they were.
  Status loadTags();
  // loadTags() and the table's count, under the index's shared lock: as one
  // writer left them.
  Status loadTagsAndCount(uint32_t* count);
  // Reads every tag's header again after another process changed the file.
  Status reloadTagHeaders();
  // Took note of another process's changes: rows, trees and what cursors
  // read ahead are read again.
  Status caughtUp(bool moved);
  // Writes a new index file of `defs` keyed from the rows, in place of the
  // present one (the lock of the old one held exclusively, when open). The
  // first `kept` of them are copied page for page from the present file
  // when it holds those tags in that order and no others, undamaged; else
  // every tag is keyed.
  Status rebuild(const std::vector<TagDef>& defs, size_t kept = 0);
  // Whether the open index file holds exactly the first `kept` tags of
  // `defs`, in order, with nothing left to take back, so that they can stay.
  bool keepsTags(const std::vector<TagDef>& defs, size_t kept) const;
  // rebuild() with the defs of the tags known now, after damage was found:
  // under the old file's exclusive lock when it is open.
  Status rebuildDamaged();
  // Opens the index file at its path anew when another process replaced it.
  Status followReplacement(bool* replaced);
  // followReplacement(), or else rebuildDamaged(), told.
  Status mendDamaged();
  // The notice of an index built anew: the read-only one when a change was
  // left that this process may not take back.
  void tellIndexMended() const;
  void noteChanged(uint32_t recNo);
  // The header's count bytes for `count` rows, with today's date.
  static std::string countAndToday(uint32_t count);

  std::filesystem::path dbfPath_, memoPath_, indexPath_;
  FileHandle dbf_;
  // The .DBF's bytes up to its end at the last look, where the disk is
  // local (MappedPrefix.h); mapped again when a row lies past them.
  mutable MappedPrefix rowsView_;
  DbfHeader header_;
  MemoFile memo_;
  nsx::NsxFile index_;
  TagList tags_;
  uint32_t rows_ = 0;
  int reading_ = 0;  // beginRead() depth
  CoarseClock::time_point lastRead_;  // the last outermost beginRead()
  uint32_t unlockedSteps_ = 0;                       // walk steps since
  bool damaged_ = false;  // a tree read found damage: mended at the next beginRead()
  uint64_t indexVersion_ = 0;
  // The last rows this process changed, a ring indexed by change number.
  static constexpr size_t kRememberedChanges = 4096;
  std::vector<uint32_t> recentChanges_;
  uint64_t changes_ = 0;
  uint64_t epoch_ = 0;
  bool indexUnsaved_ = false;
  uint64_t registryKey_[2] = {0, 0};
  bool readOnly_ = false;
  bool exclusive_ = false;  // made for an exclusive open
  int pid_ = 0;  // the process that made it
};

// Korean messages shared by the engine's files.
Status notExclusive(const std::filesystem::path& path);
// Another program (the other xBase engine) has the table open in a way
// that excludes the open or the work asked.
Status openByOtherProgram(const std::filesystem::path& path);
Status needsExclusive(const std::filesystem::path& path);

}  // namespace xb
