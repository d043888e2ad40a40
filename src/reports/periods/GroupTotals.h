// Trip totals per group (day, driver) for the one-line-per-group prints and
// the daily chart, summed in one pass over the file in its own order: a
// walk in date or driver order over rows that lie in the file in another
// order reads every row at random, one in file order reads ahead.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace reports {

struct GroupSums {
  int64_t trips = 0;
  int64_t cost = 0;  // fares with extra fares (xx11 + xx24)
  int64_t deposit = 0;
  int64_t shopPay = 0;
  void add(const GroupSums& other);
};

// One trip: the amounts of the current row of a trip table whose fields
// begin with `prefix` ("DRH").
GroupSums tripAmounts(const xb::Table& table, const std::string& prefix);

class GroupTotals {
 public:
  // `keyField`: the field the current order's tag key begins with, so that
  // the order keeps each group's rows together, groups in the byte order
  // of that field. REQUIRES: `table` outlives this object.
  GroupTotals(xb::Table& table, std::string prefix, std::string keyField);

  // Sums per group the rows the current order shows (filter and its scope;
  // not deleted), reading the file in natural order; the order is selected
  // again afterwards and the table left at eof. Not grouped, and the table
  // not moved: a table already narrowed by a row set, one ordered naturally
  // or by a unique tag, and one whose scope holds less than a sixth of the
  // file's rows (the walk in the order reads fewer rows than a pass over
  // the whole file); take() then gives each row's own amounts. A read error
  // is returned, the table's order as before and nothing grouped.
  xb::Status collect();
  bool grouped() const { return grouped_; }
  // Per group key (the field's bytes), in key order.
  const std::map<std::string, GroupSums>& groups() const { return sums_; }

  // Leaves visible only the first two rows of each group: a walk in the
  // order meets every group as the row-by-row walk did, its first row and,
  // when there was one, a later row, so that a print's page breaks fall as
  // they fell. Nothing when not grouped. release() undoes it.
  void narrow();
  void release();
  // What the current row adds to its group's totals: the whole group's
  // sums at the first of its rows met since collect(), nothing at the other;
  // the row's own amounts when not grouped.
  GroupSums take();

 private:
  xb::Table& table_;
  std::string prefix_, keyField_;
  bool grouped_ = false, narrowed_ = false;
  std::map<std::string, GroupSums> sums_;
  struct Rows {
    std::array<uint32_t, 2> first{};
    int count = 0;
    bool taken = false;
  };
  std::map<std::string, Rows> rows_;
};

}  // namespace reports
