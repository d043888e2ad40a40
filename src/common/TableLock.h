// A scope guard holding a table's lock for one piece of work: a look and
// an append that must not interleave with another PC's, or a save with the
// rows it rebuilds.
#pragma once

#include "platform/table/Table.h"

// Takes lockTable() (waiting like the engine does); when it was granted, the
// end of the scope drops any edit still pending and releases every lock of
// the cursor. Check status() before writing.
class TableLock {
 public:
  explicit TableLock(xb::Table& table) : table_(table), status_(table.lockTable()) {}
  ~TableLock() {
    if (status_) {
      table_.discard();
      (void)table_.unlock();
    }
  }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  const xb::Status& status() const { return status_; }

 private:
  xb::Table& table_;
  xb::Status status_;
};
