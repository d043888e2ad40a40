// The partner-shop quick search's rule (items 1 to 3) on a cursor of SLC:
// the filter each item sets, the row it returns and the text of its result
// label. Typed text enters a filter only as a quoted literal, so a name
// holding a double quote is searched literally; digit keys are compared
// whole, so a partial telephone number finds nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The search items: 0 "1.업체명+대표자+...", 1 "2.사업부주소+본사주소",
// 2 "3.관리번호".
enum class ShopSearchItem { Names = 0, Address = 1, Number = 2 };

struct ShopSearchResult {
  // Chosen: one shop found (recNo, number, name set); List: several, the
  // cursor's filter left on them for the grid; Told: the label says why
  // nothing is listed.
  enum Kind { Chosen, List, Told } kind = Told;
  QString label;  // the result label's text (empty for Chosen)
  uint32_t count = 0;
  uint32_t recNo = 0;
  std::string number;  // SLM05 as stored
  std::string name;    // SLM01 as stored
};

// The filter of items 1 and 2 for the trimmed `text` (empty for item 3 or
// an empty text).
std::string shopSearchFilter(ShopSearchItem item, const std::string& text);

// Runs the search on `slc` (the dialog's own cursor): clears its filter,
// then sets the item's filter in natural order (items 1 and 2) or seeks the
// number (item 3). A filter the engine refuses is returned as the error,
// with the filter cleared. The filter is cleared again unless the result is
// a List.
xb::Status runShopSearch(xb::Table& slc, ShopSearchItem item, const std::string& text,
                         ShopSearchResult* result);
