// The state machine every book window runs on, without a window: the state
// caption, the key table of the four books, add, change, delete with its
// confirmation, save, cancel and the limit to one bank, loan or card.
//
// The window asks commandForKey() what a key means in the current state,
// asks the operator where the command needs it (the delete confirmation),
// and calls the matching step. A step that cannot run in the current state
// or without a current row does nothing and answers false.
#pragma once

#include <cstdint>
#include <string>

#include "books/books/BookEntry.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

enum class BookKind { Cash, Deposit, Loan, Card };

enum class BookState {
  Browse,  // "자료조회"
  Add,     // "신규입력"
  Change,  // "자료수정"
  Delete,  // "자료삭제": the confirmation is open
  Find     // "자료찾기": the find dialog is open
};

enum class BookCommand {
  None,
  Add,
  Change,
  Delete,
  Find,
  Order,
  Recompute,     // cash F7
  RangePrint,    // cash F8 (period list), deposit F8, loan and card F9 (lists)
  SummaryPrint,  // cash and deposit F9
  Limit,
  ClearLimit,
  Settings,  // deposit F12
  Close,
  Save,
  Cancel
};

// The state caption as the window shows it (UTF-8).
const char* caption(BookState state);

// What `key` (a Qt::Key) does in `book` while in `state`.
BookCommand commandForKey(BookKind book, BookState state, int key);

class BookSession {
 public:
  // REQUIRES: `book` open, outliving the session.
  BookSession(xb::Table& book, BookKind kind);

  BookState state() const { return state_; }
  BookKind kind() const { return kind_; }
  BookCommand commandForKey(int key) const { return books::commandForKey(kind_, state_, key); }

  bool startAdd();     // Browse -> Add
  bool startChange();  // Browse -> Change, on a current row
  bool startDelete();  // Browse -> Delete, on a current row
  bool startFind();    // Browse -> Find
  void endFind();      // Find -> Browse
  // Add or Change -> Browse when the row and its balances are written; on
  // failure the state stays, so the window keeps what was typed.
  xb::Status save(const BookEntry& entry, BalanceRule rule);
  // Add or Change -> Browse; nothing is written.
  void cancel();
  // Delete -> Browse whatever the answer; the row is deleted on Yes.
  xb::Status finishDelete(bool confirmed, BalanceRule rule);

  // Limits the book to `name` (a master name as stored); a blank name keeps
  // the earlier limit. Fails with the engine's error, limit unchanged.
  xb::Status setLimit(const std::string& name);
  void clearLimit();
  const std::string& limit() const { return limit_; }

 private:
  bool onCurrentRow() const;

  xb::Table& book_;
  BookKind kind_;
  BookState state_ = BookState::Browse;
  uint32_t editing_ = 0;  // the row being changed or deleted
  std::string limit_;
};

}  // namespace books
