// A cursor on one xBase table: the .DBF rows, the .SMT memo file and the
// .NSX file holding all index tags of the table.
//
// Threading: a Table object is used by one thread. Several Table objects,
// in this process or in other processes (other PCs on a shared folder), may
// open the same table at once.
//
// Sharing contract:
// - Shared opens coexist; an exclusive open fails at once (NotExclusive)
//   while anybody else holds the table open, and while it is held no shared
//   open succeeds.
// - Writes follow the office's idiom: lock() the record, set fields,
//   commit(), unlock(). A committed change is visible to every other cursor
//   at its next positioning call; only a long walk (more than 16 skip()
//   calls in a row) takes another process's commits in batches: within 256
//   steps, or four steps after a pause of a millisecond. A new row is
//   appendBlank()'d (the row count is serialised between processes; the new
//   row comes locked), filled and committed; it reaches the file whole at
//   its commit or not at all. An edit not committed is dropped by discard(),
//   close() and the destructor: nothing reaches the disk that was not
//   committed (or written by unlock() or a positioning call, see commit()).
// - Record locks wait up to lockTimeout() for another holder and then fail
//   with LockBusy; a waiter keeps its turn before later ones (LockScheme.h)
//   and the thread's LockWaitWatcher hears of a long wait. They belong to
//   the Table object that took them: closing another cursor of the same
//   table never drops them.
// - Every commit keeps every tag of the .NSX current, whoever writes.
// - pack(), zap() and tag building need exclusive use; they write a temporary
//   file that is renamed, so a crash leaves either the old or the new file.
//   An .NSX that is missing, foreign, truncated or half-built is rebuilt from
//   the rows when the table is opened, never trusted.
//
// Text values are CP949 bytes. Deleted rows are hidden from navigation,
// seeks, filters and counts (goTo() still lands on them).
//
// Every call returning a Status on a Table that is not open fails with
// NotOpen; the others read as empty (no row, no fields, zero counts).
// Every failed Status names the file it is about, without its folder:
// "... (TRIP.DBF)" at the end, or after the colon of a message that ends
// with a file name ("파일이 없습니다: TRIP.DBF").
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb {

enum class OpenMode { Shared, Exclusive };

class ServerLink;
class WriteAhead;

// Creates an empty table at `dbf` (and its .SMT when the layout has a memo
// field). `capacity` is the number of fields the table may hold; a layout
// larger than its capacity, a bad field, or an existing file that cannot be
// replaced fails and writes nothing. No index is made.
Status createTable(const std::filesystem::path& dbf, const Layout& layout, int capacity);

// The record-lock wait for every Table of the process (60 s by default).
// lockTimeout() answers the calling thread's override instead while one is
// in force (see ThreadLockTimeout).
void setLockTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds lockTimeout();

// While alive, the calling thread's lock waits last `timeout` (none: the
// process's again) whatever setLockTimeout() says; the previous override
// comes back at its end. The table server applies each client's own wait
// this way to the requests it serves for that client.
class ThreadLockTimeout {
 public:
  explicit ThreadLockTimeout(std::optional<std::chrono::milliseconds> timeout);
  ~ThreadLockTimeout();
  ThreadLockTimeout(const ThreadLockTimeout&) = delete;
  ThreadLockTimeout& operator=(const ThreadLockTimeout&) = delete;

 private:
  std::optional<std::chrono::milliseconds> previous_;
};

// Who hears of a memo getMemo() could not read (the program tells the
// operator once per file); nobody until one is set. Main thread only.
using MemoFaultHandler = std::function<void(const Status& failure)>;
void setMemoFaultHandler(MemoFaultHandler handler);
void reportMemoFault(const Status& failure);

// Where a shared open tells of a table cut short: its header counts more
// rows than the file holds whole (a crash or an incomplete copy). Such a
// table is read as its whole rows, an append goes right behind them, and
// the normal check's pack repairs the header. `notice` gets the Korean
// message naming the table and that remedy, once per file and header count
// in a process; it is called inside the open, so it should only queue the
// message. Without a notice nothing is told.
void setDamageNotice(std::function<void(const Status&)> notice);

// Folders whose tables this process opens read-only (Table::isReadOnly()),
// whatever their files' permissions say: the program marks a data folder
// it found it cannot write into, so that no table there is half written.
// A table in another folder opens read-only only when its file cannot be
// opened for writing. Any thread.
void setFolderReadOnly(const std::filesystem::path& folder, bool readOnly);
bool isFolderReadOnly(const std::filesystem::path& folder);

// A quoted xBase text literal for `text` (CP949) that can be pasted into a
// filter or condition safely, whatever quotes the text holds.
std::string quoteLiteral(std::string_view text);

class Table {
 public:
  Table();
  ~Table();  // closes (see close()); releases this cursor's locks
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // --- Opening -----------------------------------------------------------
  // Opens `dbf`. A table in a folder marked read-only (setFolderReadOnly())
  // or whose file cannot be opened for writing opens read-only, in any
  // mode (see isReadOnly()). When the .NSX file exists it is opened with the table;
  // when it is missing nothing is built (see indexTag()). An .NSX that is
  // truncated, damaged or belongs to other rows is rebuilt from its own tag
  // list, whatever the mode (other users switch to the new file); one whose
  // tag list cannot be read is removed, so the table's open procedure builds
  // its tags anew. Fails with NotFound (no file), NotExclusive (see above),
  // Corrupt (a .DBF header that does not decode) or IoError.
  Status open(const std::filesystem::path& dbf, OpenMode mode = OpenMode::Shared);
  // Opens the table whose file name is dbf.filename() ("DRM.DBF") in the
  // server's data folder (the alias "PELMOR") through `link`; the server
  // runs the table's open procedure as a local PC would (tags built when
  // missing, the table's order selected), with the same engine settings.
  // path() answers `dbf` as given. Every other member then behaves as
  // documented for a local table (same Status codes and messages); when the
  // connection is gone each call fails with a Korean IoError. copyFile()
  // is refused: its target would be on the server's disk.
  Status openServed(std::shared_ptr<ServerLink> link, const std::filesystem::path& dbf,
                    OpenMode mode = OpenMode::Shared);
  bool isServed() const;
  // Opened read-only (see open(); a served table as its server opened it):
  // rows are read as ever, and every call that would write or lock for
  // writing (appendBlank, lock, lockTable, setters, deleteRecord, recall,
  // restoreRow, setIntEach, dropLastRow, deleteWhere, indexTag, zap, pack)
  // fails at once with an IoError naming the table, writing nothing. Such a
  // table never holds the table alone: mode() answers Shared.
  bool isReadOnly() const;
  // Discards a pending edit (see discard()), writes tags built under
  // exclusive use, releases every lock and closes the files. An edit that
  // should stay must be committed first.
  void close();
  bool isOpen() const;
  OpenMode mode() const;
  const std::filesystem::path& path() const;
  bool hasIndexFile() const;  // an .NSX that was opened with the table

  // --- Layout ------------------------------------------------------------
  const Layout& layout() const;
  int fieldCount() const;
  int fieldIndex(std::string_view name) const;  // any case; -1 when absent
  char fieldType(std::string_view name) const;  // 0 when absent

  // --- Tags --------------------------------------------------------------
  // Adds a tag to the production index (creating the .NSX when missing) and
  // builds it from the rows; a tag of the same name is replaced in its place.
  // Tags added one after another are built together, and the .NSX is
  // written (temporary file renamed) before the next write or at close().
  // A key must have a fixed width (fields, LEFT, STR, concatenations); a
  // FOR condition must be logical. REQUIRES: exclusive open.
  Status indexTag(const TagDef& tag);
  int tagCount() const;
  const TagDef& tag(int number) const;  // 1..tagCount()
  // Selects the order: 0 natural, 1..tagCount() a tag. Keeps the current row.
  void setOrder(int number);
  // By name, any case; an unknown name selects natural order (returns false).
  bool setOrder(std::string_view tagName);
  int order() const;
  std::string orderName() const;  // empty in natural order

  // --- Navigation (current order, filter and scope) -----------------------
  Status goTop();
  Status goBottom();
  Status skip(long count = 1);  // negative goes back; stops at bof/eof
  Status goTo(uint32_t recNo);  // lands even on a deleted or filtered-out row
  bool bof() const;
  bool eof() const;
  uint32_t recNo() const;     // current row; recCount()+1 at eof
  uint32_t recCount() const;  // physical rows, deleted ones included
  bool deleted() const;       // current row marked deleted
  // Ordinal position of the current row in the current order (1-based) and
  // the number of rows the order holds, filter and scope applied.
  uint32_t keyPosition();
  uint32_t keyCount();

  // Seek in the current tag: found when a key begins with `key` (a key
  // shorter than the tag's key is a prefix; a longer one is cut). Not found:
  // `soft` stops on the next greater key (eof when none), else eof.
  // Honours filter and scope; on a descending tag "next" follows the tag.
  // `key` is in the key's own form: text as stored; for a numeric key the
  // bytes of encodeNumberKey() (Expression.h). REQUIRES: a tag selected
  // (else InvalidArgument).
  Status seek(std::string_view key, bool soft = true);
  bool found() const;

  // Filter: an xBase condition; rows failing it are hidden. Empty clears.
  // A bad expression fails with BadExpression and leaves the old filter.
  Status setFilter(std::string_view expression);
  const std::string& filter() const;
  // Row set: only the rows `recNos` names stay visible, besides filter and
  // scope (navigation, counts, positions and seeks honour it; goTo() still
  // lands anywhere). Rows appended later are outside it. It stays until
  // cleared or replaced; clearing the filter leaves it.
  void setRowSet(const std::vector<uint32_t>& recNos);
  void clearRowSet();
  bool hasRowSet() const;
  // Scope on the current tag: only keys k with top <= k <= bottom, each
  // compared over its own length (shorter than the key allowed).
  void setScope(std::string_view top, std::string_view bottom);
  void clearScope();
  // The rows the current tag holds inside its scope (all it holds when no
  // scope is set on it), in the tag's order; deleted rows, the filter, the
  // row set and a unique tag's first-of-key rule not tested. A walk in file
  // order narrowed to them (setRowSet) meets the rows this order shows,
  // reading only these. Empty in natural order. Fails only when catching
  // up with other writers fails.
  Status scopeRows(std::vector<uint32_t>* rows);

  // Rows passing `expression` (and the filter), in natural order.
  Status countWhere(std::string_view expression, uint32_t* count);
  // Marks deleted every row passing `expression`, each locked and committed.
  Status deleteWhere(std::string_view expression, uint32_t* count = nullptr);

  // --- Reading the current row --------------------------------------------
  // Field by name (any case) or number (0-based). Unknown names read empty.
  std::string getString(std::string_view field) const;   // raw, blank-padded
  std::string getTrimmed(std::string_view field) const;  // trailing blanks cut
  int64_t getInt(std::string_view field) const;          // N (decimals dropped), C parsed
  double getDouble(std::string_view field) const;
  bool getBool(std::string_view field) const;
  // A memo field's text; "" for none, and for the values of other kinds
  // (numbers, dates, logicals, arrays) other engines store. A memo that
  // cannot be read (the memo file cut short or damaged) reads "" and goes
  // to the memo fault handler; readMemo() returns that failure instead,
  // with the bytes of the value the memo file still holds in *text.
  std::string getMemo(std::string_view field) const;
  Status readMemo(std::string_view field, std::string* text) const;
  std::string getString(int field) const;
  // getString() of a field that is not a memo, without a copy: empty for a
  // memo or an unknown field. Valid until the cursor moves or the row
  // changes.
  std::string_view fieldBytes(int field) const;

  // --- Writing --------------------------------------------------------------
  // Makes a blank row current and locked, with the next row number
  // (recNo()). Nothing is written before commit(), which writes the whole
  // row (memo texts first) and then the header count that takes it in: a
  // writer killed in between leaves no row, and no cursor sees the row
  // before its commit (recCount() does not count it). Until then this
  // cursor holds the append lock, so other appenders, here and elsewhere,
  // wait (lockTimeout(), then LockBusy): commit or discard() promptly.
  // discard() (and close(), unlock() after a failed commit) abandons the
  // row and writes nothing. The new row's lock is only tried, never waited
  // for under the append lock; while another cursor holds it (its table
  // lock) the append lock is let go and both are tried again until the
  // time-out. A cursor holding lockTable() or exclusive use takes no row
  // lock. A pending edit of the current row is written first.
  Status appendBlank();
  // Locks the current row, waiting up to lockTimeout().
  Status lock();
  // Locks the whole table for a batch of writes (append and edit), waiting
  // like lock(); unlock() releases it. A row appended and not yet committed
  // is committed first (nobody waits for rows under the append lock).
  Status lockTable();
  // Writes a pending edit (see commit()), then releases every lock of this
  // cursor; a row appended whose commit fails here is abandoned.
  Status unlock();
  // Setters change the current row's buffer. REQUIRES: the row locked.
  // Text is cut to the width on a character boundary; a number that does
  // not fit its width fails with InvalidArgument and changes nothing.
  Status setString(std::string_view field, std::string_view value);
  Status setInt(std::string_view field, int64_t value);
  Status setDouble(std::string_view field, double value);
  Status setBool(std::string_view field, bool value);
  // Setting the text a memo field reads already changes nothing, so that a
  // value shown blank (see getMemo()) saved back unedited keeps its bytes.
  Status setMemo(std::string_view field, std::string_view text);
  // Writes the changed row and its keys to disk, visible to all. New code
  // commits, then unlocks. unlock() and every positioning call (goTo, skip,
  // seek, ...) still write pending changes first, so older callers' order
  // (set, unlock, commit) writes under the lock too. `writeAhead`
  // (optional): the caller's own before-image of the row, left to flush,
  // flushed before the row's bytes could stay on the disk without another
  // (WriteAhead.h).
  Status commit(WriteAhead* writeAhead = nullptr);
  // Drops the pending edit of the current row: field values and memo texts
  // set since the last commit. The buffer is read again from disk (at eof
  // it is the blank row). Locks are kept; unlock() releases them. Nothing
  // pending: only the re-read. A failing re-read leaves the cursor at eof.
  void discard();
  // Marks the current (locked) row deleted; `writeAhead` as for commit().
  Status deleteRecord(WriteAhead* writeAhead = nullptr);
  Status recall();        // clears the mark

  // --- Raw rows (before-images for the unit of work) ------------------------
  // The current row as the file holds it now: the delete flag, then every
  // field as stored (a memo field holds its block number). Pending edits
  // are not in it. Empty at eof, with no row, on an appended row not yet
  // committed (nothing stored), or on a closed table.
  std::string rowBytes() const;
  // Writes `bytes` as the current row, as they are (delete flag and memo
  // block numbers included), through the same path as commit(): every tag
  // of every cursor, here and in other processes, follows at its next
  // positioning call. A pending edit of the row is replaced. REQUIRES: the
  // row locked (lock(), lockTable() or exclusive use). InvalidArgument,
  // with nothing written, when bytes.size() is not the row length, at eof,
  // or when the row is not locked.
  Status restoreRow(std::string_view bytes);
  // Writes whole numbers into number field `field` of many rows, as goTo,
  // setInt and commit on each would (every tag of every cursor follows),
  // with the rows and their keys written in one change, for rewrites of
  // thousands of rows.
  // The cursor stays on its row, read again when it is among them.
  // REQUIRES: this cursor holds lockTable() or exclusive use and has no
  // edit pending. InvalidArgument, with nothing written, when those do not
  // hold, a row is not in the table, the field is not a number field or a
  // value does not fit its width; else the I/O error (rows may be half
  // written, as a run of single commits stopped part way would leave them).
  Status setIntEach(std::string_view field,
                    const std::vector<std::pair<uint32_t, int64_t>>& values);
  // Removes row recNo again after it was appended and committed: the header
  // row count shrinks by one and the end mark moves back. Every cursor, here
  // and in other processes, forgets the row (tags, counts) at its next
  // positioning call; a cursor standing on it lands at eof there. A later
  // append reuses the number as a new row. REQUIRES: this cursor holds
  // lockTable() or exclusive use (else InvalidArgument); recNo is the last
  // row of the table and this cursor has no appended row pending (else
  // InvalidArgument, nothing written).
  Status dropLastRow(uint32_t recNo);
  // Takes back what a writer killed in the middle of a change of the index
  // left there, or builds the index anew with the notice when another
  // program wrote it since, as the next read would. Whoever ends the work
  // of a dead writer calls it for each table the writer may have changed,
  // so that nothing of the writer's is left for a later look to judge.
  Status settleIndex();

  // --- Whole-table operations ------------------------------------------------
  // REQUIRE exclusive use. Each keeps the tags current.
  Status zap();
  Status pack();  // drops deleted rows and compacts the memo file
  // Copies the table's .DBF (and .SMT) to `target` (an .NSX is not copied).
  Status copyFile(const std::filesystem::path& target);

  // The engine's own state of the cursor (TableImpl.h).
  struct Impl;

 private:
  // The row guard asks whether the cursor already held the row, so that it
  // gives back only the lock it took.
  friend class RowEdit;
  // The bulk append stages its rows in the row buffer and writes them itself.
  friend class BulkAppend;
  // The server's side of a served cursor sends its row buffer and lock state.
  friend class ServedSession;
  std::unique_ptr<Impl> d_;
};

}  // namespace xb
