// Posting a shop's sales into the period ledgers.
#include "dispatch/closing/ShopLedgers.h"

#include <algorithm>
#include <utility>

#include "common/xModuleText.h"
#include "data/units/RowChange.h"
#include "data/tables/ShopSalesTables.h"

namespace {

constexpr int kShopWidth = 10;  // PL02, as the shop number is stored

std::string shopKey(std::string_view shop) { return PadLeft(TrimStr(shop), kShopWidth, ' '); }

// Rechains the rows of `shop` from the current one on (or from the one after
// it, `fromNext`), the row before them having `sales`: each takes the sales
// of the row before it. Only rows whose values change are written, so a
// chain already right costs nothing.
xb::Status rechain(data::UnitOfWork& unit, xb::Table& ledger, const std::string& shop,
                   int64_t sales, bool fromNext) {
  for (xb::Status s = fromNext ? ledger.skip() : xb::Status::ok(); !ledger.eof();
       s = ledger.skip()) {
    if (!s) return s;
    if (ledger.getString("PL02") != shop) break;
    const int64_t own = ledger.getInt("PL05");
    if (ledger.getInt("PL04") != sales || ledger.getInt("PL06") != own - sales) {
      if (xb::Status w = unit.update(
              ledger, data::RowChange().setInt("PL04", sales).setInt("PL06", own - sales));
          !w)
        return w;
    }
    sales = own;
  }
  return xb::Status::ok();
}

xb::Status rechainFollowing(data::UnitOfWork& unit, xb::Table& ledger, const std::string& shop,
                            int64_t sales) {
  return rechain(unit, ledger, shop, sales, true);
}

// Puts `ledger` on the row of `key` (the shop as stored, then the period)
// when it has one.
xb::Status seekPeriod(xb::Table& ledger, const std::string& key) {
  ledger.clearScope();
  ledger.setOrder("PL02");
  return ledger.seek(key, false);
}

// Gives the current period row of `shop` the sales `sales`, compared with
// the row before it, and passes them on to the shop's next row.
xb::Status setPeriodSales(data::UnitOfWork& unit, xb::Table& ledger, const std::string& shop,
                          int64_t sales) {
  const int64_t previous = ledger.getInt("PL04");  // the sales of the row before
  if (xb::Status s = unit.update(
          ledger, data::RowChange().setInt("PL05", sales).setInt("PL06", sales - previous));
      !s)
    return s;
  return rechainFollowing(unit, ledger, shop, sales);
}

// Takes `amount` off period `period` of `shop` when it has a row (never
// below 0), removing the row when its sales come to 0 and chaining the
// shop's next row to the row before it.
xb::Status takeBackPeriod(data::UnitOfWork& unit, xb::Table& ledger, std::string_view shop,
                          std::string_view period, int64_t amount) {
  const std::string owner = shopKey(shop);
  const std::string key = owner + std::string(period);
  if (xb::Status s = seekPeriod(ledger, key); !s || !ledger.found()) return s;
  const int64_t sales = std::max<int64_t>(0, ledger.getInt("PL05") - amount);
  if (sales > 0) return setPeriodSales(unit, ledger, owner, sales);
  const int64_t previous = ledger.getInt("PL04");  // the sales of the row before
  if (xb::Status s = unit.remove(ledger); !s) return s;
  if (xb::Status s = ledger.seek(key, true); !s) return s;
  return rechain(unit, ledger, owner, previous, false);
}

}  // namespace

xb::Status ShopLedgers::open(const std::filesystem::path& dataFolder) {
  if (!plmm.isOpen()) {
    if (xb::Status s = PLMMTableOpen(plmm, dataFolder); !s) return s;
  }
  if (!plyq.isOpen()) {
    if (xb::Status s = PLYQTableOpen(plyq, dataFolder); !s) return s;
  }
  if (!plyh.isOpen()) return PLYHTableOpen(plyh, dataFolder);
  return xb::Status::ok();
}

void ShopLedgers::declareLocks(data::UnitOfWork& unit) {
  unit.lockTable(plmm);
  unit.lockTable(plyq);
  unit.lockTable(plyh);
}

LedgerRows ledgerRowsOf(ShopLedgers& l, std::string_view shop, std::string_view date) {
  LedgerRows out;
  const std::string owner = shopKey(shop);
  const std::array<std::pair<xb::Table*, std::string>, 3> periods = {
      std::pair{&l.plmm, monthPeriod(date)}, std::pair{&l.plyq, quarterPeriod(date)},
      std::pair{&l.plyh, halfPeriod(date)}};
  for (size_t i = 0; i < periods.size(); ++i) {
    xb::Table& ledger = *periods[i].first;
    ledger.clearScope();
    ledger.setOrder("PL02");
    if (!ledger.seek(owner + periods[i].second, false).isOk() || !ledger.found()) {
      out.whole[i] = true;
      continue;
    }
    for (; !ledger.eof() && ledger.getString("PL02") == owner; (void)ledger.skip())
      out.rows[i].push_back(ledger.recNo());
  }
  return out;
}

void declareLedgerRows(data::UnitOfWork& unit, ShopLedgers& l, const LedgerRows& rows) {
  xb::Table* const ledgers[] = {&l.plmm, &l.plyq, &l.plyh};
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    if (rows.whole[i]) unit.lockTable(*ledgers[i]);
    for (uint32_t r : rows.rows[i]) unit.lockRow(*ledgers[i], r);
  }
}

std::string monthPeriod(std::string_view date) { return SubStr(date, 1, 4) + SubStr(date, 6, 2); }

std::string quarterPeriod(std::string_view date) {
  const int month = StrToIntLoose(SubStr(date, 6, 2));
  return SubStr(date, 1, 4) + "0" +
         std::to_string(month <= 3   ? 1
                        : month <= 6 ? 2
                        : month <= 9 ? 3
                                     : 4);
}

std::string halfPeriod(std::string_view date) {
  const int month = StrToIntLoose(SubStr(date, 6, 2));
  return SubStr(date, 1, 4) + (month <= 6 ? "01" : "02");
}

xb::Status postShopSales(data::UnitOfWork& unit, ShopLedgers& l, std::string_view shop,
                         std::string_view date, int64_t delta, std::string_view shopName) {
  if (xb::Status s = updatePeriodLedger(unit, l.plmm, shop, monthPeriod(date), delta, shopName); !s)
    return s;
  if (xb::Status s = updatePeriodLedger(unit, l.plyq, shop, quarterPeriod(date), delta, shopName);
      !s)
    return s;
  return updatePeriodLedger(unit, l.plyh, shop, halfPeriod(date), delta, shopName);
}

xb::Status takeBackShopSales(data::UnitOfWork& unit, ShopLedgers& l, std::string_view shop,
                             std::string_view date, int64_t amount) {
  for (auto [ledger, period] : {std::pair{&l.plmm, monthPeriod(date)},
                                std::pair{&l.plyq, quarterPeriod(date)},
                                std::pair{&l.plyh, halfPeriod(date)}}) {
    if (xb::Status s = takeBackPeriod(unit, *ledger, shop, period, amount); !s) return s;
  }
  return xb::Status::ok();
}

xb::Status updatePeriodLedger(data::UnitOfWork& unit, xb::Table& ledger, std::string_view shop,
                              std::string_view period, int64_t delta, std::string_view shopName) {
  const std::string owner = shopKey(shop);
  const std::string key = owner + std::string(period);
  if (xb::Status s = seekPeriod(ledger, key); !s) return s;
  if (ledger.found()) return setPeriodSales(unit, ledger, owner, ledger.getInt("PL05") + delta);
  // A new period: it takes the sales of the shop's row before it, and passes
  // its own on to the row after it.
  int64_t previous = 0;
  if (xb::Status s = ledger.seek(key, true); !s) return s;
  if (ledger.eof()) {
    if (xb::Status s = ledger.goBottom(); !s) return s;
  } else if (xb::Status s = ledger.skip(-1); !s) {
    return s;
  }
  if (!ledger.bof() && !ledger.eof() && ledger.getString("PL02") == owner &&
      ledger.getString("PL01") < std::string(period))
    previous = ledger.getInt("PL05");
  if (xb::Status s = unit.append(ledger, data::RowChange()
                                             .setText("PL01", period)
                                             .setText("PL02", owner)
                                             .setText("PL03", shopName)
                                             .setInt("PL04", previous)
                                             .setInt("PL05", delta)
                                             .setInt("PL06", delta - previous));
      !s)
    return s;
  if (xb::Status s = ledger.seek(key, false); !s) return s;
  return rechainFollowing(unit, ledger, owner, delta);
}

int64_t shopSalesOf(std::string_view shop, std::string_view cancelMark, int64_t fare,
                    int64_t extra) {
  if (TrimStr(shop).empty() || !TrimStr(cancelMark).empty()) return 0;
  return fare + extra > 0 ? fare + extra : 0;
}
