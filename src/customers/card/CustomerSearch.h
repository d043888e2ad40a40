// The quick search of customers: what each search item looks for and how
// the hits are found. Typed text enters an expression only as a quoted
// literal (xb::quoteLiteral), so a quote in a name neither breaks nor
// widens the search.
//
// Items (index 0..4): 0 name, vehicle, last four telephone digits or whole
// telephone number; 1 position notes; 2 address; 3 member number; 4 customer
// number. "=" compares as a prefix, as the engine's filters do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct SearchHits {
  // Item 0 with a text: the hits' record numbers, found through the tags
  // (ascending). Otherwise the filter left on the table (empty for a blank
  // text, which lists every customer) and the number of rows it passes.
  bool listed = false;
  std::vector<uint32_t> records;
  std::string filter;
  uint32_t count = 0;
};

// The filter of items 1..3 for `typed` (item 0 is answered by the tags;
// see runQuickSearch). Empty for a blank text.
std::string quickSearchFilter(int item, const std::string& typed);

// Runs item `item` (0..3) for `typed` on `drm`: sets the table's filter
// (natural order) or collects the hits. A filter the engine refuses fails
// with its error and leaves no filter.
xb::Status runQuickSearch(xb::Table& drm, int item, const std::string& typed, SearchHits* hits);

// Item 4: the record of the customer whose number is `typed` (padded to
// width 10), leaving `drm` on it; 0 when there is none.
uint32_t findCustomerNumber(xb::Table& drm, const std::string& typed);
