// The shop ledgers rebuilt from the closed trips.
#include "dispatch/closing/LedgerRecalc.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "common/xModuleText.h"

namespace {

// The closed trips of a shop without a cancel mark.
const char* const kShopTripFilter = "!EMPTY(DRH13C) .and. DRH20 = \" \"";

struct Sum {
  int64_t amount = 0;
  std::string name;  // the first trip's shop name, for a new row
};
// (shop as stored, period) -> sales, one map per ledger.
using Key = std::pair<std::string, std::string>;
using Sums = std::map<Key, Sum>;
using PeriodOf = std::string (*)(std::string_view);

// One ledger row held in memory: either read from the table, with its record number, or planned
// for a period that has sales but no row.
struct Row {
  std::string shop, period;
  uint32_t recNo = 0;  // 0: a row to add
  int64_t pl04 = 0, pl05 = 0, pl06 = 0, pl07 = 0;
  std::string name;
  Key key() const { return {shop, period}; }
};

// Reads the whole ledger before writing anything, without order or filter, so no row is missed and
// appended rows cannot disturb the walk. The PL02 order is set again only on success.
xb::Status rebuild(xb::Table& ledger, const Sums& sums, uint32_t* written) {
  std::vector<Row> rows;
  ledger.clearScope();
  ledger.setOrder(0);
  if (xb::Status s = ledger.setFilter(""); !s) return s;
  for (xb::Status s = ledger.goTop(); !ledger.eof(); s = ledger.skip()) {
    if (!s) return s;
    rows.push_back({ledger.getString("PL02"),
                    ledger.getString("PL01"),
                    ledger.recNo(),
                    ledger.getInt("PL04"),
                    ledger.getInt("PL05"),
                    ledger.getInt("PL06"),
                    ledger.getInt("PL07"),
                    {}});
  }
  // The record number comes last, so among rows of the same shop and period the lowest-numbered
  // one takes the sales.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.shop, a.period, a.recNo) < std::tie(b.shop, b.period, b.recNo);
  });
  std::vector<Row> all;
  all.reserve(rows.size() + sums.size());
  auto next = rows.begin();
  for (const auto& [key, sum] : sums) {
    // Merges two lists sorted by shop, then period. A row whose key equals the sum's stays at
    // `next` and is copied by a later round or the final insert, so no second row is planned for
    // it.
    for (; next != rows.end() && next->key() < key; ++next) all.push_back(*next);
    if (next == rows.end() || next->key() != key)
      all.push_back({key.first, key.second, 0, 0, 0, 0, 0, sum.name});
  }
  all.insert(all.end(), next, rows.end());

  // Final values: the first row of a key takes its sales, a duplicate 0.
  std::string shop;
  int64_t before = 0;
  Key last;
  for (size_t i = 0; i < all.size(); ++i) {
    const Row& r = all[i];
    const Key key = r.key();
    // The index test keeps a first row with blank shop and period from matching the still empty
    // `last`.
    const bool duplicate = i > 0 && last == key;
    last = key;
    if (r.shop != shop) {
      shop = r.shop;
      // The chain starts afresh for each shop: sales of 500 then 300 give PL04/PL05/PL06 of
      // 0/500/500, then 500/300/-200.
      before = 0;
    }
    const auto it = sums.find(key);
    const int64_t sales = duplicate || it == sums.end() ? 0 : it->second.amount;
    // A planned row has record number 0 and so is always written; an existing one is skipped only
    // when all four values already match.
    const bool same =
        r.recNo && r.pl04 == before && r.pl05 == sales && r.pl06 == sales - before && r.pl07 == 0;
    if (!same) {
      xb::Status s = r.recNo ? ledger.goTo(r.recNo) : ledger.appendBlank();
      if (s && !r.recNo) {
        s = ledger.setString("PL01", r.period);
        if (s) s = ledger.setString("PL02", r.shop);
        if (s) s = ledger.setString("PL03", r.name);
      }
      if (s) s = ledger.setInt("PL04", before);
      if (s) s = ledger.setInt("PL05", sales);
      if (s) s = ledger.setInt("PL06", sales - before);
      if (s) s = ledger.setInt("PL07", 0);
      if (s) s = ledger.commit();
      if (!s) {
        // Drops the unfinished row only; rows committed earlier in the loop stay written.
        ledger.discard();
        return s;
      }
      ++*written;
    }
    before = sales;
  }
  ledger.setOrder("PL02");
  return xb::Status::ok();
}

}  // namespace

// Locks the ledgers, sums the trips in one walk, then rebuilds each ledger from its map. An error
// during the walk leaves all three ledgers unwritten.
xb::Status recalculateShopLedgers(ShopLedgers& l, xb::Table& drh, RecalcCounts* counts,
                                  const std::function<void(uint32_t, uint32_t)>& progress) {
  *counts = RecalcCounts();
  xb::Table* ledgers[] = {&l.plmm, &l.plyq, &l.plyh};
  for (xb::Table* t : ledgers) {
    if (xb::Status s = t->lockTable(); !s) {
      for (xb::Table* u : ledgers) (void)u->unlock();
      return s;
    }
  }
  Sums sums[3];
  const PeriodOf periods[3] = {monthPeriod, quarterPeriod, halfPeriod};
  const int oldOrder = drh.order();
  const std::string oldFilter = drh.filter();
  // Record order decides which trip counts as first and so names a new row.
  drh.setOrder(0);
  // The walk visits the shop trips only, and the gauge counts those.
  xb::Status s = drh.setFilter(kShopTripFilter);
  uint32_t total = 0;
  if (s) s = drh.countWhere(".T.", &total);
  if (s && progress) progress(0, total);
  uint32_t done = 0;
  for (s = s ? drh.goTop() : s; s && !drh.eof(); s = drh.skip()) {
    const std::string shop = drh.getString("DRH13C");
    const int64_t sales =
        shopSalesOf(shop, drh.getString("DRH20"), drh.getInt("DRH11"), drh.getInt("DRH24"));
    if (sales > 0) {
      const std::string date = drh.getString("DRH04");
      // Padded on the left to ten characters, as PL02 stores it; otherwise the sums would not meet
      // the existing rows.
      const std::string owner = PadLeft(TrimStr(shop), 10, ' ');
      for (int i = 0; i < 3; ++i) {
        // A trip of 2024.05.10 adds to month 202405, quarter 202402 and half 202401.
        Sum& sum = sums[i][{owner, periods[i](date)}];
        // The amount test keeps a blank name from the first trip from being replaced by a later
        // trip's.
        if (sum.name.empty() && sum.amount == 0) sum.name = drh.getString("DRH13");
        sum.amount += sales;
      }
      ++counts->trips;
    }
    if (progress && (++done % 1024 == 0)) progress(done, total);
  }
  drh.setOrder(oldOrder);
  // The caller's filter is put back even after a failed walk, and the earlier error is the one
  // returned.
  if (xb::Status f = drh.setFilter(oldFilter); s && !f) s = f;
  for (int i = 0; s && i < 3; ++i) s = rebuild(*ledgers[i], sums[i], &counts->written);
  // Reached after a failure too, so the locks are released on this path whatever happened.
  for (xb::Table* t : ledgers) {
    if (xb::Status u = t->unlock(); s && !u) s = u;
  }
  if (progress && s) progress(total, total);
  return s;
}
