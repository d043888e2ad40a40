// Trip totals per group in one pass in file order.
#include "reports/periods/GroupTotals.h"

#include <vector>

#include "platform/table/Table.h"

namespace reports {

void GroupSums::add(const GroupSums& other) {
  trips += other.trips;
  cost += other.cost;
  deposit += other.deposit;
  shopPay += other.shopPay;
}

GroupSums tripAmounts(const xb::Table& table, const std::string& prefix) {
  return {1, table.getInt(prefix + "11") + table.getInt(prefix + "24"), table.getInt(prefix + "14"),
          table.getInt(prefix + "23")};
}

GroupTotals::GroupTotals(xb::Table& table, std::string prefix, std::string keyField)
    : table_(table), prefix_(std::move(prefix)), keyField_(std::move(keyField)) {}

xb::Status GroupTotals::collect() {
  grouped_ = false;
  sums_.clear();
  rows_.clear();
  const int order = table_.order();
  // A caller's row set would be lost to narrow(); a unique tag hides rows
  // a pass in file order cannot tell from the others.
  if (table_.hasRowSet() || order == 0 || table_.tag(order).unique) return xb::Status::ok();
  std::vector<uint32_t> inScope;
  xb::Status status = table_.scopeRows(&inScope);
  if (!status) return status;
  // Reading the whole file ahead costs about what reading one row in six at
  // random does: an order showing fewer rows is walked row by row.
  constexpr uint32_t kFileShare = 6;
  if (inScope.size() < table_.recCount() / kFileShare) return status;
  table_.setRowSet(inScope);
  table_.setOrder(0);
  status = table_.goTop();
  while (status && !table_.eof()) {
    const std::string key = table_.getString(keyField_);
    sums_[key].add(tripAmounts(table_, prefix_));
    Rows& rows = rows_[key];
    if (rows.count < 2) rows.first[size_t(rows.count++)] = table_.recNo();
    status = table_.skip();
  }
  table_.clearRowSet();
  table_.setOrder(order);
  if (!status) {
    sums_.clear();
    rows_.clear();
    return status;
  }
  grouped_ = true;
  return status;
}

void GroupTotals::narrow() {
  if (!grouped_) return;
  std::vector<uint32_t> kept;
  for (const auto& [key, rows] : rows_)
    kept.insert(kept.end(), rows.first.begin(), rows.first.begin() + rows.count);
  table_.setRowSet(kept);
  narrowed_ = true;
}

void GroupTotals::release() {
  if (narrowed_) table_.clearRowSet();
  narrowed_ = false;
}

GroupSums GroupTotals::take() {
  if (!grouped_) return tripAmounts(table_, prefix_);
  auto rows = rows_.find(table_.getString(keyField_));
  if (rows == rows_.end() || rows->second.taken) return {};
  rows->second.taken = true;
  return sums_.at(rows->first);
}

}  // namespace reports
