// The closed-trip archive's search filter.
#include "dispatch/ClosedTripSearch.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Turns a search request into a filter expression for the closed trips: a DRH04 range including
// both ends, joined with one condition chosen by the searched item. Text that is empty after
// trimming gives nullopt instead of a filter.
std::optional<std::string> closedTripSearchFilter(const ClosedTripQuery& query) {
  const std::string text = TrimStr(query.text);
  if (text.empty()) return std::nullopt;
  const std::string literal = xb::quoteLiteral(text);
  std::string condition;
  switch (query.item) {
    // The $ operator finds the text anywhere inside the field.
    case ClosedTripSearchItem::Departure:
      condition = literal + " $ DRH06";
      break;
    case ClosedTripSearchItem::Telephone: {
      // A text without a digit must find nothing, not every blank number.
      const std::string digits = DigitsOnly(text);
      // Punctuation is dropped from the typed number: 010-1234 is compared as 0101234.
      condition = "CID12 = " + xb::quoteLiteral(digits.empty() ? "X" : digits);
      break;
    }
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
  // The parentheses keep the range one unit before the item's condition.
  return "(DRH04 >= " + xb::quoteLiteral(query.from) +
         " .and. DRH04 <= " + xb::quoteLiteral(query.to) + ") .and. " + condition;
}
