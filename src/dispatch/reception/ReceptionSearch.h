// The reception search's rules: the filter for one of the six search items
// over a period, and running it on a reception cursor. Every typed text
// enters the filter as a quoted literal, so quotes or ".or. .T." in it are
// only text to look for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/PeriodSearch.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

enum class ReceptionSearchItem {
  Telephone,    // CID12 equals the text's digits
  Name,         // DRD02 equals the text
  Departure,    // the text anywhere in DRD06 or DRM01
  Destination,  // the text anywhere in DRD08 or DRM02
  Driver,       // DRD10 equals the text
  ShopName,     // the text anywhere in DRD13
};

using ReceptionQuery = PeriodQuery<ReceptionSearchItem>;

// The filter of live receptions taken in [from, to] that match the query;
// nullopt when the text, trimmed, is blank (no search is made).
std::optional<std::string> receptionSearchFilter(const ReceptionQuery& query);

struct ReceptionSearchResult {
  enum Kind { Blank, None, One, Several, Refused } kind = Blank;
  uint32_t count = 0;
  std::string message;  // the result label's text, CP949; empty for One
  xb::Status error;     // why the engine refused the filter (Refused)
};

// Puts `receptions` in natural order with the query's filter and counts the
// matches; with One the cursor stands on the match. Blank and Refused leave
// no filter; None, One and Several leave the filter set until the caller
// clears it (the grid shows the matches).
ReceptionSearchResult searchReceptions(xb::Table& receptions, const ReceptionQuery& query);

// The same run for a filter another search dialog built (nullopt: a blank
// text), on any cursor.
ReceptionSearchResult searchWithFilter(xb::Table& receptions,
                                       const std::optional<std::string>& filter);
