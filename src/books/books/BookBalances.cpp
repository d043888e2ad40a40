// Running balances of the cash and deposit books, rebuilt from the rows.
#include "books/books/BookBalances.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/AmountText.h"

namespace books {
namespace {

// Puts back the order, filter and row the window had, whatever happens.
class CursorKeeper {
 public:
  explicit CursorKeeper(xb::Table& table)
      : table_(table), order_(table.order()), filter_(table.filter()), recNo_(table.recNo()) {}
  ~CursorKeeper() {
    table_.setOrder(order_);
    (void)table_.setFilter(filter_);
    if (recNo_ >= 1 && recNo_ <= table_.recCount()) {
      (void)table_.goTo(recNo_);
    } else {
      (void)table_.goBottom();
      (void)table_.skip(1);
    }
  }

 private:
  xb::Table& table_;
  int order_;
  std::string filter_;
  uint32_t recNo_;
};

int balanceWidth(const xb::Table& table) {
  const int index = table.fieldIndex("SLB13");
  return index < 0 ? 0 : table.layout()[index].width;
}

xb::Status tooWide(const xb::Table& table, int64_t balance) {
  return xb::Status::error(
      xb::StatusCode::InvalidArgument,
      QStringLiteral("잔액 %1 이(가) 잔액 자리수를 넘으므로 저장하지 않았습니다. (%2)")
          .arg(AmountText(balance))
          .arg(QString::fromStdString(table.path().filename().string())));
}

// Walks `table` in order 1 without filter; `next` gives each row's new
// balance or false to leave the row alone. Checks every new balance before
// writing any.
template <typename NextBalance>
xb::Status rebuild(xb::Table& table, NextBalance next) {
  CursorKeeper keep(table);
  table.setOrder(1);
  if (xb::Status s = table.setFilter(""); !s) return s;
  const int width = balanceWidth(table);
  // (row, its new balance) for the rows whose balance changes.
  std::vector<std::pair<uint32_t, int64_t>> planned;
  if (xb::Status s = table.goTop(); !s) return s;
  while (!table.eof()) {
    int64_t balance = 0;
    if (next(table, &balance)) {
      if (balance > widestNumber(width) || balance < narrowestNumber(width)) {
        return tooWide(table, balance);
      }
      if (table.getInt("SLB13") != balance) planned.emplace_back(table.recNo(), balance);
    }
    if (xb::Status s = table.skip(1); !s) return s;
  }
  // In file order: the writes then run forward through the file, and all
  // of them go in one batch (a rebuild may rewrite tens of thousands).
  std::sort(planned.begin(), planned.end());
  return table.setIntEach("SLB13", planned);
}

}  // namespace

int64_t widestNumber(int width) {
  int64_t n = 0;
  for (int i = 0; i < width && i < 18; ++i) n = n * 10 + 9;
  return n;
}

int64_t narrowestNumber(int width) { return width <= 1 ? 0 : -widestNumber(width - 1); }

namespace {
// One running balance over every row in order 1.
xb::Status rebuildOneChain(xb::Table& table) {
  int64_t balance = 0;
  return rebuild(table, [&](xb::Table& t, int64_t* out) {
    balance += t.getInt("SLB11") - t.getInt("SLB12");
    *out = balance;
    return true;
  });
}
}  // namespace

xb::Status rebuildCashBalances(xb::Table& month) { return rebuildOneChain(month); }

xb::Status rebuildDepositBalances(xb::Table& book, BalanceChain chain,
                                  const std::set<std::string>& banks) {
  if (chain == BalanceChain::Overall) return rebuildOneChain(book);
  std::map<std::string, int64_t> balances;
  return rebuild(book, [&](xb::Table& t, int64_t* out) {
    const std::string bank = t.getString("SLB03");
    if (!banks.empty() && !banks.count(bank)) return false;
    int64_t& balance = balances[bank];
    balance += t.getInt("SLB11") - t.getInt("SLB12");
    *out = balance;
    return true;
  });
}

}  // namespace books
