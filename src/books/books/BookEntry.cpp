// Saving and deleting one book row with its balances, under the table lock.
#include "books/books/BookEntry.h"

#include "common/TableLock.h"

namespace books {
namespace {

// Saves, deletes and recomputes book rows, with the table lock held from before the first read of
// the row until the function returns. A save or delete goes to the live row, keeps its old bytes,
// changes it and commits, then rebuildFor picks the balance rebuild for the rule. If that rebuild
// fails, undoRow puts the old bytes back and the rebuild's own error is returned. The commit comes
// first because balances are summed from the rows as the table holds them.
xb::Status goneMeanwhile(const xb::Table& table) {
  return xb::Status::error(
      xb::StatusCode::NotFound,
      QStringLiteral("다른 PC에서 이미 삭제한 자료입니다. 화면을 다시 확인하세요. (%1)")
          .arg(QString::fromStdString(table.path().filename().string())));
}

bool hasField(const xb::Table& book, const char* name) { return book.fieldIndex(name) >= 0; }

// Trailing blanks are cut from the new text before comparing, so a typed "ABC  " over a stored
// "ABC" writes nothing. A field the book lacks counts as success.
xb::Status setTextIfChanged(xb::Table& book, const char* field, const std::string& value) {
  if (!hasField(book, field)) return xb::Status::ok();
  std::string stored = book.getTrimmed(field);
  std::string typed = value;
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  if (stored == typed) return xb::Status::ok();
  return book.setString(field, value);
}

xb::Status setNumberIfChanged(xb::Table& book, const char* field, int64_t value) {
  if (!hasField(book, field) || book.getInt(field) == value) return xb::Status::ok();
  return book.setInt(field, value);
}

xb::Status writeFields(xb::Table& book, const BookEntry& e) {
  const std::pair<const char*, const std::string*> texts[] = {
      {"SLB01", &e.slb01}, {"SLB02", &e.slb02}, {"SLB03", &e.slb03}};
  for (const auto& [field, value] : texts) {
    if (xb::Status s = setTextIfChanged(book, field, *value); !s) return s;
  }
  // A book without SLB14 gets its SLB13 from the rebuild, so the entry's slb13, 0 unless set, must
  // not overwrite the stored balance. With SLB14 present, SLB13 is written like the other amounts.
  const bool hasComputedBalance = !hasField(book, "SLB14");
  const std::pair<const char*, int64_t> numbers[] = {
      {"SLB11", e.slb11}, {"SLB12", e.slb12}, {"SLB13", e.slb13}, {"SLB14", e.slb14}};
  for (const auto& [field, value] : numbers) {
    if (hasComputedBalance && std::string_view(field) == "SLB13") continue;
    if (xb::Status s = setNumberIfChanged(book, field, value); !s) return s;
  }
  if (hasField(book, "SLB09") && book.getMemo("SLB09") != e.memo) {
    return book.setMemo("SLB09", e.memo);
  }
  return xb::Status::ok();
}

xb::Status rebuildFor(xb::Table& book, BalanceRule rule, const std::set<std::string>& banks) {
  switch (rule) {
    case BalanceRule::None:
      return xb::Status::ok();
    case BalanceRule::Cash:
      return rebuildCashBalances(book);
    case BalanceRule::DepositOverall:
      return rebuildDepositBalances(book, BalanceChain::Overall);
    case BalanceRule::DepositPerBank:
      return rebuildDepositBalances(book, BalanceChain::PerBank, banks);
  }
  return xb::Status::ok();
}

// Puts row `recNo` back as `before` held it (a new row, `before` empty, is
// dropped) after its balances were refused.
void undoRow(xb::Table& book, uint32_t recNo, const std::string& before) {
  // Empty bytes mark a row this save appended. Results are dropped here because the caller reports
  // the error that led to the undo.
  if (before.empty()) {
    (void)book.dropLastRow(recNo);
    return;
  }
  if (book.goTo(recNo)) (void)book.restoreRow(before);
}

}  // namespace

// With 10 records, number 11 or 0 is refused before any move; a row in range is refused when its
// deleted flag is set.
xb::Status goToLiveRow(xb::Table& book, uint32_t recNo) {
  if (recNo == 0 || recNo > book.recCount()) return goneMeanwhile(book);
  if (xb::Status s = book.goTo(recNo); !s) return s;
  if (book.eof() || book.deleted()) return goneMeanwhile(book);
  return xb::Status::ok();
}

xb::Status saveEntry(xb::Table& book, const BookEntry& entry, uint32_t recNo, BalanceRule rule,
                     uint32_t* savedRecNo) {
  TableLock lock(book);
  if (!lock.status()) return lock.status();
  std::string before;
  std::set<std::string> banks;
  if (recNo == 0) {
    if (xb::Status s = book.appendBlank(); !s) return s;
  } else {
    if (xb::Status s = goToLiveRow(book, recNo); !s) return s;
    before = book.rowBytes();
    // The old bank is taken before the fields change and the new one after the commit. A row moved
    // from bank A to B thus rebuilds both chains; an unchanged bank appears once in the set.
    banks.insert(book.getString("SLB03"));
  }
  if (xb::Status s = writeFields(book, entry); !s) return s;
  if (xb::Status s = book.commit(); !s) return s;
  // For an appended row recNo is still 0, so its real number comes from the cursor and serves the
  // undo, the final goTo and the caller.
  const uint32_t written = book.recNo();
  banks.insert(book.getString("SLB03"));
  if (xb::Status s = rebuildFor(book, rule, banks); !s) {
    undoRow(book, written, before);
    return s;
  }
  if (xb::Status s = book.goTo(written); !s) return s;
  if (savedRecNo) *savedRecNo = written;
  return xb::Status::ok();
}

xb::Status deleteEntry(xb::Table& book, uint32_t recNo, BalanceRule rule) {
  TableLock lock(book);
  if (!lock.status()) return lock.status();
  if (xb::Status s = goToLiveRow(book, recNo); !s) return s;
  const std::string before = book.rowBytes();
  const std::set<std::string> banks{book.getString("SLB03")};
  if (xb::Status s = book.deleteRecord(); !s) return s;
  if (xb::Status s = book.commit(); !s) return s;
  if (xb::Status s = rebuildFor(book, rule, banks); !s) {
    undoRow(book, recNo, before);
    return s;
  }
  // The row that followed the deleted one in the window's order.
  if (xb::Status s = book.goTo(recNo); !s) return s;
  return book.skip(1);
}

xb::Status recomputeBalances(xb::Table& book, BalanceRule rule) {
  TableLock lock(book);
  if (!lock.status()) return lock.status();
  // The empty set means every bank in per-bank mode.
  return rebuildFor(book, rule, {});
}

}  // namespace books
