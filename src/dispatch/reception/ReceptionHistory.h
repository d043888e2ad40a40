// The caller's closed trips the entry panel shows under it ("거래내역"):
// found by the telephone's digits as a whole key, or by the customer
// number when the telephone has fewer than four digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grids/TableModel.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The filter on DRH for `customerNo` and `phone` (CP949, as typed);
// nullopt when neither gives a key.
std::optional<std::string> receptionHistoryFilter(std::string_view customerNo,
                                                  std::string_view phone);

// Puts `history` (a DRH cursor of its own) in natural order with the
// filter, on its last row. *shown is false when no trip matches or there is
// no key; the filter is then removed. A filter the engine refuses is
// returned, with no filter left.
xb::Status showReceptionHistory(xb::Table& history, std::string_view customerNo,
                                std::string_view phone, bool* shown);

// The history grid's columns.
std::vector<TableColumn> receptionHistoryColumns();
