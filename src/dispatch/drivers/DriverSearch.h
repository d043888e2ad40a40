// The driver picker's search (FindDriver): a number goes to that driver, a
// name fragment to the earliest-entered driver whose name holds it.
#pragma once

#include <string_view>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

// Puts `drn` (DRN.DBF with its tags, no filter) on the driver `text`
// (trimmed by the caller) names, then selects `order` ("DRN01" or "DRN03"):
// - empty: the first row of `order`;
// - digits (and blanks): the driver of exactly that number (right-aligned
//   in ten), else the first row of `order`;
// - other text: the earliest-entered driver whose name begins with or
//   contains the text, taken literally (quotes included), else the first
//   row of `order`.
// Fails only when the engine refuses the name filter; the table is then on
// the first row of `order` without a filter.
xb::Status findDriver(xb::Table& drn, std::string_view text, std::string_view order);
