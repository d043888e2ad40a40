// Saving and deleting one row of a book, with the balances that follow it,
// as one piece of work under the book's table lock.
//
// A save or delete takes lockTable() (waiting up to the engine's lock
// time-out), re-reads the row, writes only the fields that changed, then
// rebuilds the balances its rule names (BookBalances.h) and releases the
// lock. Any failure -- lock time-out, a row another PC deleted meanwhile, a
// value wider than its field, a balance that would not fit -- leaves the row
// as it was (a new row is not left behind) and returns the engine's or our
// Korean message; nothing is reported as saved.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "books/books/BookBalances.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

// A row as the entry panel holds it. Texts are CP949 and stored as given
// (cut to the field width on a character boundary); amounts are whole
// numbers already read from the edits. Fields a book lacks are ignored.
struct BookEntry {
  std::string slb01;  // date "YYYY.MM.DD", or the day "DD" in the cash book
  std::string slb02;  // summary, or the month of a loan or card row
  std::string slb03;  // note, bank, loan or card
  std::string memo;   // SLB09
  int64_t slb11 = 0;
  int64_t slb12 = 0;
  int64_t slb13 = 0;  // card book only; the balance of the others is computed
  int64_t slb14 = 0;
};

// Which balances follow a write.
enum class BalanceRule {
  None,            // loan and card books, or a deposit book with BANKAUTO "N"
  Cash,            // the whole cash month
  DepositOverall,  // one chain across every bank
  DepositPerBank   // the old and the new bank of the row
};

// Positions `book` on row `recNo` as the file holds it now; a row deleted
// or gone since the window read it fails with NotFound (Korean, naming the
// table) and the cursor is then unspecified.
xb::Status goToLiveRow(xb::Table& book, uint32_t recNo);

// Saves `entry` into row `recNo` of `book`, or appends it when recNo is 0.
// On success *savedRecNo (when given) is the row written and the cursor
// stands on it. REQUIRES: `book` open shared, no edit pending.
xb::Status saveEntry(xb::Table& book, const BookEntry& entry, uint32_t recNo, BalanceRule rule,
                     uint32_t* savedRecNo = nullptr);

// Deletes row `recNo` of `book`; the cursor then stands on the row that
// followed it in the current order (eof when none).
xb::Status deleteEntry(xb::Table& book, uint32_t recNo, BalanceRule rule);

// The balances the recompute button rebuilds: the whole cash month, every
// row in overall mode, every bank in per-bank mode. Takes the table lock.
xb::Status recomputeBalances(xb::Table& book, BalanceRule rule);

}  // namespace books
