// The guard of the office's single-row write: lock, set fields, commit,
// unlock, with nothing half-done left behind on any other way out.
#pragma once

#include <cstdint>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace xb {

// The office's single-row write: lock the row (re-reading it), set fields,
// commit, unlock. Whatever path leaves the scope without commit() -- an
// error, an early return -- discards the edit and releases the lock.
//
// The guard gives back only what it took: a row already writable by the
// cursor (exclusive use, lockTable(), a record lock the caller took) stays
// held when the guard ends, other locks of the cursor are left alone, and a
// refused row locks nothing. The Table must outlive the guard.
//
//   xb::RowEdit edit(table);
//   if (!edit.ok()) return edit.status();
//   if (xb::Status s = table.setString("NAME", name); !s) return s;  // discarded
//   return edit.commit();
class [[nodiscard]] RowEdit {
 public:
  // Locks the current row of `table`, waiting up to lockTimeout(); the row
  // is re-read under the lock. No current row (eof, empty table) or a
  // deleted row fails with status() NotFound/InvalidArgument and locks nothing.
  explicit RowEdit(Table& table);
  // Appends a blank row (current, locked) instead.
  static RowEdit append(Table& table);
  ~RowEdit();  // not committed: table.discard(); releases the lock
  RowEdit(RowEdit&&) noexcept;
  RowEdit(const RowEdit&) = delete;
  RowEdit& operator=(const RowEdit&) = delete;

  bool ok() const;               // the lock (or append) was granted
  const Status& status() const;  // why not
  Table& table() const;
  // Writes the row, then releases the lock. Returns status() when the lock
  // failed. After it the guard does nothing more.
  Status commit();
  // Marks the row deleted, commits and releases the lock.
  Status remove();

 private:
  RowEdit(Table& table, Status status, bool release, uint32_t recNo);
  // commit() and remove(): one writing step, then finish().
  Status write(Status (Table::*step)(WriteAhead*));
  // Discards what is pending, gives back the lock the guard took, and
  // leaves the guard spent.
  void finish();

  Table* table_;
  Status status_;
  bool pending_;    // granted and not yet committed, removed or finished
  bool release_;    // the guard took the lock and gives it back
  uint32_t recNo_;  // the row it locked
};

}  // namespace xb
