// The state of one Table cursor, shared by the files that implement it
// (Table.cpp: opening, fields and writes; TableNavigation.cpp: orders,
// positioning, seeks and counts; TableMaintenance.cpp: create, tags, pack,
// zap and copy).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/table/Expression.h"
#include "platform/table/FileHandle.h"
#include "platform/table/index/TagCursor.h"
#include "platform/table/RowReadAhead.h"
#include "platform/table/Table.h"
#include "platform/table/TableState.h"
#include "platform/table/VisibleRows.h"
#include "platform/table/served/RemoteCursor.h"

namespace xb {

struct Table::Impl {
  // Set when the table was opened through a table server: calls go there,
  // and position, row and filter text below mirror the server's cursor.
  std::unique_ptr<RemoteCursor> remote;
  std::filesystem::path path;
  OpenMode mode = OpenMode::Shared;
  // Opened read-only (Table::isReadOnly()): every write is refused.
  bool readOnly = false;
  FileHandle own;  // this cursor's own descriptor: its locks live on it
  std::shared_ptr<TableState> st;
  std::unordered_map<std::string, int> fieldByName;  // upper-cased names
  // The names asked for, as given (any case), with their fields: a walk
  // reads the same fields of row after row, often more than a handful, and
  // finds each here without upper-casing it. Emptied with fieldByName.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> givenNames;

  // Position.
  int order = 0;
  uint32_t recNo = 0;
  bool bof = true, eof = true;
  bool found = false;
  std::string row;  // the current row's bytes
  // Its key in the current tag, built when first asked (currentKey()):
  // most landings never need it.
  std::string key;
  bool keyBuilt = true;
  // Its place in the current tag while the index is unchanged (the
  // state's index version), which spares a search at every move.
  std::optional<TagCursor> place;
  uint64_t placeVersion = 0;
  uint32_t placeRecNo = 0;
  int placeOrder = 0;

  // Positioning calls in progress (ReadHold) and whether the index is
  // held for reading in them: from their sync() to the outermost's end.
  // A call that can be repeated may read without the lock
  // (TableState::beginReadOptimistic()): readUnlocked tells it did.
  int readScopes = 0;
  bool holdingRead = false;
  bool readOptimistic = false;
  bool readUnlocked = false;

  // Pending writes and locks.
  bool dirty = false;
  std::map<int, std::string> memos;  // memo texts set but not yet written
  // The row number appendBlank() took for a row not in the file before
  // commit(); while it is set this cursor holds the append lock. 0 none.
  uint32_t reserved = 0;
  // The table's end as the reservation found it, when it did.
  std::optional<nsx::NsxFile::TableEnd> reservedEnd;
  std::set<uint32_t> locked;
  bool tableLocked = false;

  // Filter and scope.
  std::string filterText;
  Expression filter;
  VisibleRows visible;  // the filter's read-ahead
  RowReadAhead ahead;   // the rows a walk lands on next
  // skip() calls since the last other positioning call: a walk reads rows
  // ahead, as many as it has gone, and after kExactSteps steps may take a
  // step without the index's lock (TableState::mayStepUnlocked()).
  uint32_t walkSteps = 0;
  static constexpr uint32_t kExactSteps = 16;
  // The last sync() let a step in the file's order go on the last read's
  // view, catching up with nothing.
  bool onLastView = false;
  // Index entries the walk has gone over since then, the filter's refusals
  // among them: what it reads ahead grows with them.
  uint64_t walkEntries = 0;
  // The row set (bit r for record r) narrowing the filter; empty: none.
  std::vector<bool> rowSet;
  bool hasRowSet = false;
  bool inRowSet(uint32_t r) const { return !hasRowSet || (r < rowSet.size() && rowSet[r]); }
  int scopeOrder = 0;               // the tag the scope belongs to; 0 none
  std::string scopeLow, scopeHigh;  // stored form

  const TagRuntime* tag() const {
    return order > 0 && order <= int(st->tags().size()) ? st->tags()[size_t(order - 1)].get()
                                                        : nullptr;
  }
  bool scoped() const { return scopeOrder != 0 && scopeOrder == order; }
  // The layout's header, local or served. REQUIRES: hasFields().
  bool hasFields() const { return st || remote; }
  const DbfHeader& header() const { return remote ? remote->header() : st->header(); }
  const FieldDef* field(int index) const {
    return index >= 0 && index < int(header().fields.size()) ? &header().fields[size_t(index)]
                                                             : nullptr;
  }
  int fieldIndexOf(std::string_view name) const;
  // The field a setter names, by index; NotOpen or NotFound otherwise.
  Status fieldToEdit(std::string_view name, int* index) const;
  // Korean messages naming this table's file.
  Status notOpen() const;
  Status noRow() const;
  Status lockBusy() const;
  uint32_t fieldOffset(int index) const { return header().offsets[size_t(index)]; }

  // Writes pending changes and catches up with other writers; every
  // positioning call starts here, skip() as `walking`. Inside a ReadHold
  // the index stays held for reading until the hold ends.
  Status sync(bool walking = false);
  // Learns from the index which rows the filter cannot let through, once
  // after each clearing of what it let through (see VisibleRows::narrow()).
  // REQUIRES: the index held.
  Status narrowFilter();
  // The current row's key in the current tag is to be built again from
  // its bytes; noKey(): it has none (a row not written yet, eof).
  void keyCurrentRow() { keyBuilt = false; }
  void noKey() {
    key.clear();
    keyBuilt = true;
  }
  const std::string& currentKey();
  // Every change to the table reaches this process's state (see VisibleRows).
  bool toldEveryChange() const { return st->hasIndexFile() || mode == OpenMode::Exclusive; }
  // Makes row recNo current: its bytes `bytes` (read ahead, current), or
  // when null what was read ahead when at hand, else the file's.
  Status land(uint32_t recNo, const char* bytes = nullptr);
  // The bytes of row recNo read ahead, current; null when not at hand.
  const char* rowAtHand(uint32_t recNo) const {
    const char* bytes = visible.row(*st, recNo);
    return bytes ? bytes : ahead.row(*st, recNo);
  }
  void toEof();
  bool canWrite() const;
  // Ok unless the table is read-only; then the refusal naming it.
  Status refuseReadOnly() const;
  Status requireWritable() const;
  // Writes `bytes` as row recNo: memo texts first, then the row with its
  // keys in one change of the index (TableState::Change); the reserved row
  // is written whole with the end mark and the header count that takes it
  // in. `writeAhead` (optional): the caller's before-image of the row
  // (WriteAhead.h).
  Status writeRow(uint32_t recNo, std::string& bytes, std::map<int, std::string>* memos,
                  WriteAhead* writeAhead = nullptr);
  Status commitPending(WriteAhead* writeAhead = nullptr);
  // Takes the append lock and the next row number (see appendBlank()).
  Status reserveRow(uint32_t* recNo);
  // Gives up the reserved row: nothing was written; the cursor goes to eof.
  void abandonReserved();
  // Drops the pending edit and reads the current row again (discard()).
  void discardPending();
  void releaseLocks();
  // Gives back the lock of row recNo alone, when this cursor holds it.
  void releaseRow(uint32_t recNo);
  // canWrite() and tableLocked, of a served cursor too.
  bool writable() const { return remote ? remote->writable() : canWrite(); }
  bool holdsTable() const { return remote ? remote->tableLocked() : tableLocked; }
  void closeFiles();
};

// The index held for reading through one positioning call (see
// Table::Impl::sync()); nested calls share the outermost's hold.
class ReadHold {
 public:
  // `optimistic`: the call is repeated when it failed with LockBusy
  // having read without the lock (an outermost hold only).
  explicit ReadHold(Table::Impl* d, bool optimistic = false) : d_(d) {
    if (d_->readScopes++ == 0) d_->readOptimistic = optimistic;
  }
  ~ReadHold() {
    if (--d_->readScopes > 0) return;
    d_->readOptimistic = false;
    d_->readUnlocked = false;
    if (d_->holdingRead) {
      d_->holdingRead = false;
      d_->st->endRead();
    }
  }
  ReadHold(const ReadHold&) = delete;
  ReadHold& operator=(const ReadHold&) = delete;

 private:
  Table::Impl* d_;
};

// The blank row of a layout: live flag and blank fields.
std::string blankRow(const DbfHeader& header);

}  // namespace xb
