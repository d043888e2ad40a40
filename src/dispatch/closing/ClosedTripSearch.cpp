// The closed-trip archive's search filter.
#include "dispatch/closing/ClosedTripSearch.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Builds one filter expression from a query: the period over DRH04 joined by .and. to the
// condition of the chosen item. Blank text gives no filter at all, rather than one that matches
// the whole period.
std::optional<std::string> closedTripSearchFilter(const ClosedTripQuery& query) {
  const std::string text = TrimStr(query.text);
  if (text.empty()) return std::nullopt;
  const std::string literal = xb::quoteLiteral(text);
  std::string condition;
  switch (query.item) {
    case ClosedTripSearchItem::Departure:
      condition = literal + " $ DRH06";
      break;
    case ClosedTripSearchItem::Telephone:
      // Gets the trimmed text, not the quoted literal, because this item compares digits.
      condition = telephoneCondition(text);
      break;
    case ClosedTripSearchItem::Vehicle:
      condition = literal + " $ DRH03";
      break;
    case ClosedTripSearchItem::ShopName:
      condition = "DRH13 = " + literal;
      break;
    case ClosedTripSearchItem::Name:
      condition = "DRH02 = " + literal;
      break;
    case ClosedTripSearchItem::Driver:
      condition = "DRH10 = " + literal;
      break;
  }
  return periodCondition("DRH04", query.from, query.to) + " .and. " + condition;
}
