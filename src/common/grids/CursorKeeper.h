// A scope guard that puts a cursor back on the order and row it had, for
// helpers that look elsewhere in a table the caller is positioned on.
#pragma once

#include <cstdint>

#include "platform/table/Table.h"

// Remembers a cursor's order and row and puts them back when it goes.
class CursorKeeper {
 public:
  explicit CursorKeeper(xb::Table& table)
      : table_(table), order_(table.order()), recNo_(table.recNo()), eof_(table.eof()) {}
  ~CursorKeeper() {
    if (released_) return;
    table_.setOrder(order_);
    (void)(eof_ ? table_.goBottom() : table_.goTo(recNo_));
    if (eof_ && !table_.eof()) (void)table_.skip(1);
  }
  // Keeps the current row; only the order is put back.
  void keepRow() {
    uint32_t here = table_.recNo();
    table_.setOrder(order_);
    (void)table_.goTo(here);
    released_ = true;
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  xb::Table& table_;
  int order_;
  uint32_t recNo_;
  bool eof_;
  bool released_ = false;
};
