// Ledger entries and their running balance.
#include "customers/ledger/CashLedger.h"

#include <QString>
#include <vector>

#include "common/xModuleText.h"
#include "data/units/FieldFit.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Takes SLLST's table lock for a write and gives it back when it ends.
class LedgerLock {
 public:
  // The lock is tried once, here. The constructor cannot return a failure, so the caller has to
  // test status() before it writes.
  explicit LedgerLock(xb::Table& t) : t_(t), status_(t.lockTable()) {}
  ~LedgerLock() {
    // Unlocks only what was locked: after a failed attempt there is nothing of ours to release.
    if (status_) (void)t_.unlock();
  }
  const xb::Status& status() const { return status_; }

 private:
  xb::Table& t_;
  xb::Status status_;
};

// Checks the three amounts a user can enter and stops at the first that does not fit, naming it by
// its label. It writes nothing, so it can run before the lock is taken.
xb::Status checkAmounts(const xb::Table& t, const LedgerEntry& e) {
  const struct {
    const char* field;
    const char* label;
    int64_t value;
  } amounts[] = {{"SLLST04", "가격", e.price},
                 {"SLLST05", "외상", e.onAccount},
                 {"SLLST06", "입금", e.payment}};
  for (const auto& a : amounts) {
    if (xb::Status s = checkFits(t, a.field, QString::fromUtf8(a.label), a.value); !s) return s;
  }
  return xb::Status::ok();
}

// Writes the entry's fields into the row being edited; the caller opens and commits the edit. The
// balance (SLLST07) and the time (SLLST08) are left alone, so changing an entry keeps its time.
xb::Status setEntry(xb::Table& t, const std::string& ownerKey, const LedgerEntry& e) {
  const std::pair<const char*, std::string> texts[] = {{"SLLST01", ownerKey},
                                                       {"SLLST02", e.date},
                                                       {"SLLST03", e.description},
                                                       {"SLLST09", e.remarks}};
  for (const auto& [field, value] : texts) {
    if (xb::Status s = t.setString(field, value); !s) return s;
  }
  const std::pair<const char*, int64_t> amounts[] = {
      {"SLLST04", e.price}, {"SLLST05", e.onAccount}, {"SLLST06", e.payment}};
  for (const auto& [field, value] : amounts) {
    if (xb::Status s = t.setInt(field, value); !s) return s;
  }
  return xb::Status::ok();
}

// Entry `recNo` as it stands under the lock: still the owner's, not deleted.
xb::Status ownEntry(xb::Table& t, const std::string& ownerKey, uint32_t recNo) {
  if (xb::Status s = t.goTo(recNo); !s) return s;
  if (!t.deleted() && t.getString("SLLST01") == ownerKey) return xb::Status::ok();
  return xb::Status::error(xb::StatusCode::NotFound,
                           QStringLiteral("다른 사용자가 이 거래내역을 삭제했거나 바꾸었습니다. "
                                          "다시 확인하십시오."));
}

}  // namespace

// Trims before padding, so the key does not depend on how the number was stored: "123" becomes
// seven blanks, "123" and "M", 11 characters in all.
std::string customerLedgerKey(const std::string& storedNumber) {
  return PadLeft(TrimStr(storedNumber), 10, ' ') + "M";
}

void showOwner(xb::Table& sllst, const std::string& ownerKey) {
  sllst.setOrder("SLLST01");
  // Lower and upper bound are the same key, which limits the table to this owner. The scope stays
  // set afterwards, and goTop, goBottom and eof in the callers then mean the owner's first, last
  // and past-the-last entry.
  sllst.setScope(ownerKey, ownerKey);
}

LedgerEntry readEntry(const xb::Table& t) {
  LedgerEntry e;
  e.date = t.getString("SLLST02");
  e.description = TrimStr(t.getString("SLLST03"));
  e.remarks = TrimStr(t.getString("SLLST09"));
  e.price = t.getInt("SLLST04");
  e.onAccount = t.getInt("SLLST05");
  e.payment = t.getInt("SLLST06");
  return e;
}

// Works in two passes: the first computes and checks all balances, the second writes them.
// Example: 1000 on account gives 1000; then 500 on account with a payment of 300 and no price
// gives 1200; then a price of 700 paid with 700 leaves 1200.
xb::Status recalcBalances(xb::Table& t, const std::string& ownerKey) {
  showOwner(t, ownerKey);
  std::vector<std::pair<uint32_t, int64_t>> plan;
  int64_t balance = 0;
  for (xb::Status s = t.goTop(); !t.eof(); s = t.skip(1)) {
    if (!s) return s;
    // An entry with a price is a sale, and its payment settles that price rather than the debt, so
    // it counts as 0 here.
    const int64_t payment = t.getInt("SLLST04") == 0 ? t.getInt("SLLST06") : 0;
    // An empty plan marks the first entry. Its balance is the amount on account alone, even if it
    // also has a payment.
    balance = plan.empty() ? t.getInt("SLLST05") : balance + t.getInt("SLLST05") - payment;
    if (xb::Status fit = checkFits(t, "SLLST07", QStringLiteral("잔액"), balance); !fit) return fit;
    plan.push_back({t.recNo(), balance});
  }
  // Goes by record number, since the first pass has left the table past the last entry.
  for (const auto& [recNo, value] : plan) {
    if (xb::Status s = t.goTo(recNo); !s) return s;
    // A blank balance reads as 0 but is not written: 0 is written too.
    if (t.getInt("SLLST07") == value && !TrimStr(t.getString("SLLST07")).empty()) continue;
    xb::RowEdit edit(t);  // under the table lock, which it leaves held
    if (!edit.ok()) return edit.status();
    if (xb::Status s = t.setInt("SLLST07", value); !s) return s;
    if (xb::Status s = edit.commit(); !s) return s;
  }
  return xb::Status::ok();
}

// Checks, locks, writes and recalculates in that order. All balances of the owner are redone,
// because a new or changed date can place the entry anywhere among the others.
xb::Status saveLedgerEntry(xb::Table& t, const std::string& ownerKey, uint32_t recNo,
                           const LedgerEntry& entry) {
  if (xb::Status s = checkAmounts(t, entry); !s) return s;
  // Declared before the row edit and held to the end of the function, so the lock covers the
  // recalculation as well and is released on every return.
  LedgerLock lock(t);
  if (!lock.status()) return lock.status();
  if (recNo != 0) {
    // Checked only now because another PC could have changed the row up to the moment the lock was
    // taken. A new entry has no row to check.
    if (xb::Status s = ownEntry(t, ownerKey, recNo); !s) return s;
  }
  {
    // The braces end this edit before recalcBalances opens edits of its own on the same table.
    xb::RowEdit edit = recNo == 0 ? xb::RowEdit::append(t) : xb::RowEdit(t);
    if (!edit.ok()) return edit.status();
    if (recNo == 0) {
      if (xb::Status s = t.setString("SLLST08", "99:99:99"); !s) return s;
    }
    if (xb::Status s = setEntry(t, ownerKey, entry); !s) return s;
    if (xb::Status s = edit.commit(); !s) return s;
    // An appended row gets its number only through the append, and it is needed to come back to
    // the entry after the recalculation has moved the table.
    recNo = t.recNo();
  }
  xb::Status s = recalcBalances(t, ownerKey);
  (void)t.goTo(recNo);
  // The entry is already committed here, so an error from this point concerns the balances, not
  // the entry.
  return s;
}

// Follows the same pattern as saving: lock, check that the row is still the owner's, write,
// recalculate under the same lock.
xb::Status deleteLedgerEntry(xb::Table& t, const std::string& ownerKey, uint32_t recNo) {
  LedgerLock lock(t);
  if (!lock.status()) return lock.status();
  if (xb::Status s = ownEntry(t, ownerKey, recNo); !s) return s;
  {
    xb::RowEdit edit(t);
    if (!edit.ok()) return edit.status();
    if (xb::Status s = edit.remove(); !s) return s;
  }
  xb::Status s = recalcBalances(t, ownerKey);
  // The deleted row cannot be returned to, so the table is left on the owner's last entry, within
  // the scope recalcBalances has set.
  if (s) s = t.goBottom();
  return s;
}
