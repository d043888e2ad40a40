// What every cursor of one table in this process shares: the open files,
// the layout, and the in-memory tags kept current from the .DBF row count
// and the .NSX journal. One object per table file and thread (cursors find
// it through acquire()), used by that thread only: cursors on other threads
// see each other as cursors of other processes do.
//
// The .DBF is the truth. refresh() brings the tags up to date with what any
// process has committed: rows appended since (from the header row count)
// and rows named in the journal (re-read and re-keyed).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/index/IndexFile.h"
#include "platform/table/memo/MemoFile.h"
#include "platform/table/Schema.h"
#include "platform/table/Status.h"
#include "platform/table/index/TagRuntime.h"

namespace xb {

class TableState : public std::enable_shared_from_this<TableState>, private JournalTarget {
 public:
  // The state of the table whose .DBF `dbf` is open at `path` (any
  // descriptor of that file), shared with other cursors of this process.
  // `readOnly` opens its files for reading only; a cursor that may write
  // never shares a read-only state.
  static Status acquire(const std::filesystem::path& path, const FileHandle& dbf, bool readOnly,
                        std::shared_ptr<TableState>* out);
  ~TableState();

  const std::filesystem::path& dbfPath() const { return dbfPath_; }
  // The files are open for reading only: the state never writes them (an
  // index it cannot trust is rebuilt in memory alone).
  bool readOnly() const { return readOnly_; }
  const DbfHeader& header() const { return header_; }
  const FileHandle& dbf() const { return dbf_; }
  uint32_t rowLength() const { return header_.rowLength; }
  uint64_t rowOffset(uint32_t recNo) const {
    return header_.headerLength + uint64_t(recNo - 1) * header_.rowLength;
  }

  // Rows known after the last refresh().
  uint32_t rowCount() const { return rows_; }
  bool isDeleted(uint32_t recNo) const { return deleted_[recNo - 1] != 0; }

  // Catches up with other processes (and this one's other cursors), and
  // builds tags added since the last call.
  Status refresh();
  // refresh() for a step of a long walk: the journal is read again only
  // every kWalkBatch steps, or when kWalkPause has passed since it was last
  // read (looked at every fourth step), so a walk over many rows does not
  // pay a read per row. Another process's commit reaches such a walk within
  // that many steps; this
  // process's own writes reach every cursor at once, as ever. Without an
  // .NSX (no journal to tell changes) it is refresh().
  Status refreshWalking();
  // refresh(), and the rows the header counts that no journal entry named:
  // a writer killed between its append's count and its entry left them.
  // For whoever took the whole table, who must see every row.
  Status refreshWithCount();
  static constexpr uint32_t kWalkBatch = 64;
  static constexpr std::chrono::microseconds kWalkPause{1000};
  // The row count in the .DBF header now, but never more than the whole
  // rows the file holds (see setDamageNotice()); `claimed` (optional) gets
  // the header's own count.
  Status readRowCount(uint32_t* count, uint32_t* claimed = nullptr) const;
  // Writes the header row count and today's date. REQUIRES: the append lock.
  Status writeRowCount(uint32_t count) const;
  // Takes note of row recNo that this process just appended with `row`.
  Status noteAppended(uint32_t recNo, const char* row);
  // Forgets the rows after `count` (a dropped append): they leave the tags.
  void forgetRowsAfter(uint32_t count);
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
  // of the file fails with Corrupt. Nothing is read when first > last.
  // `buffer` (optional) is where the rows are read, kept from call to call
  // so that its memory is not filled anew.
  Status forEachChunk(uint32_t first, uint32_t last, const ChunkFn& each,
                      std::string* buffer = nullptr) const;
  // The same, one row at a time.
  Status forEachRow(uint32_t first, uint32_t last, const RowFn& each,
                    std::string* buffer = nullptr) const;

  // Memo file; fails with NotFound when the layout has no memo field.
  bool hasMemo() const { return memo_.isOpen(); }
  const MemoFile& memo() const { return memo_; }

  // --- Index ---------------------------------------------------------------
  bool hasIndexFile() const { return index_.isOpen(); }
  const TagList& tags() const { return tags_; }
  // Stored-form key of `row` for `tag` (inverted when descending) and
  // whether the row satisfies the tag's condition.
  static void keyOf(const TagRuntime& tag, const char* row, std::string* key, bool* member);
  // Re-keys one row in every tag after this process wrote it (or read
  // another's change to it), and notes the change.
  void applyRow(uint32_t recNo, const char* row);

  // --- Changes, for cursors that keep what they read ahead ---------------------
  struct ChangeMark {
    uint64_t epoch = 0;  // counts replacements of all rows (pack, zap, rebuild)
    uint64_t count = 0;  // counts applyRow() calls
  };
  ChangeMark changeMark() const { return {epoch_, changes_}; }
  // Calls each(recNo) for every row changed by applyRow() or dropped by
  // forgetRowsAfter() since `mark` (a
  // row may come more than once). False, calling nothing, when that is no
  // longer known: all rows were replaced since, or more rows changed than
  // are remembered; whatever was read before `mark` is then stale. Rows
  // appended since are not named: they lie beyond what was read.
  bool changedSince(const ChangeMark& mark, const std::function<void(uint32_t)>& each) const;

  // Journals a change of row recNo. REQUIRES: the index lock held shared
  // (an append's entry may go without: should a compaction swallow it, the
  // row is still found from the row count at the next entry).
  Status journal(uint32_t recNo, JournalKind kind);
  // The same for many rows, in one write.
  Status journalAll(const std::vector<uint32_t>& recNos, JournalKind kind);

  // Adds a tag (replacing one of the same name). Its rows are keyed at the
  // next refresh(), together with other tags added meanwhile, and the .NSX
  // is written anew (temporary file renamed) by saveIndex(), at the latest
  // before the next journal entry. REQUIRES: exclusive use.
  Status addTag(const TagDef& def);
  bool indexUnsaved() const { return indexUnsaved_; }
  // Rebuilds every tag from the rows and writes the .NSX anew.
  // REQUIRES: exclusive use, or the index lock held exclusively.
  Status rebuildAndSave();
  // Writes the in-memory tags as a new .NSX (temporary file renamed), marks
  // the old file replaced, and journals into the new one from now on.
  Status saveIndex();

  // Reopens every file after pack or zap replaced them. REQUIRES: exclusive.
  Status reopenAfterReplace(const FileHandle& dbf);

 private:
  TableState() = default;
  Status openFiles(const FileHandle& dbf);
  Status openDbf();
  Status openMemo();
  Status openIndex();
  Status compileTags(const std::vector<IndexTagEntry>& catalogue);
  Status buildTags(const std::vector<size_t>& which);  // keys those tags from the rows
  Status buildPendingTags();
  Status growTo(uint32_t count);
  Status catchUpRows(uint32_t count);
  // Rebuilds a damaged .NSX under the exclusive index lock; read-only, the
  // tags are rebuilt in memory and the file is left alone.
  Status rebuildDamaged();
  Status maybeCompact();
  void resetRows(uint32_t count);
  void keyRow(uint32_t recNo, const char* row);  // applyRow() without the note
  void noteChanged(uint32_t recNo);

  // JournalTarget: what the index file's replay does to the rows.
  uint32_t knownRows() const override { return rows_; }
  Status takeInAppended() override;
  Status reread(uint32_t recNo) override;
  Status rebuildIndex() override { return rebuildDamaged(); }

  std::filesystem::path dbfPath_, memoPath_;
  FileHandle dbf_;
  DbfHeader header_;
  MemoFile memo_;
  IndexFile index_;
  TagList tags_;
  std::vector<uint8_t> deleted_;
  uint32_t rows_ = 0;
  // The last rows applyRow() changed, a ring indexed by change number.
  static constexpr size_t kRememberedChanges = 4096;
  std::vector<uint32_t> recentChanges_;
  uint64_t changes_ = 0;
  uint64_t epoch_ = 0;
  bool indexUnsaved_ = false;
  // Steps of walks since the last refresh(), and when it ran.
  uint32_t walkStepsSinceRefresh_ = 0;
  std::chrono::steady_clock::time_point lastRefresh_;
  uint64_t registryKey_[2] = {0, 0};
  bool readOnly_ = false;
};

// Korean messages shared by the engine's files.
Status notExclusive(const std::filesystem::path& path);
Status needsExclusive(const std::filesystem::path& path);

}  // namespace xb
