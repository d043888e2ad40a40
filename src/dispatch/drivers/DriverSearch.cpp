// The picker's driver search.
#include "dispatch/drivers/DriverSearch.h"

#include <algorithm>
#include <string>

#include "common/xModuleText.h"

namespace {

// Chooses between two searches: text of digits and blanks is sought as a number in the index,
// other text is matched against names by a filter. Both end in the order the caller asked for, and
// a miss falls back to its first row.
bool onlyDigitsAndBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || StrIsDigit(c); });
}

xb::Status firstDriverOf(xb::Table& drn, std::string_view order) {
  drn.setOrder(order);
  return drn.goTop();
}

}  // namespace

xb::Status findDriver(xb::Table& drn, std::string_view text, std::string_view order) {
  if (text.empty()) return firstDriverOf(drn, order);
  if (onlyDigitsAndBlanks(text)) {
    drn.setOrder("DRN01");
    const std::string key = PadLeft(TrimStr(text), 10, ' ');
    if (xb::Status s = drn.seek(key, false); !s || !drn.found()) return firstDriverOf(drn, order);
    drn.setOrder(order);
    return xb::Status::ok();
  }
  // In record order the first match is the earliest entered.
  drn.setOrder(0);
  const std::string literal = xb::quoteLiteral(text);
  xb::Status s = drn.setFilter("DRN03 = " + literal + " .or. " + literal + " $ DRN03");
  uint32_t chosen = 0;
  if (s) {
    s = drn.goTop();
    // The record number is kept because the filter and order change before the row is selected
    // again.
    if (s && !drn.eof()) chosen = drn.recNo();
    (void)drn.setFilter("");
  }
  if (!s || chosen == 0) {
    xb::Status first = firstDriverOf(drn, order);
    // A refused filter is still reported, though the table has been put on a usable row.
    return s ? first : s;
  }
  drn.setOrder(order);
  return drn.goTo(chosen);
}
