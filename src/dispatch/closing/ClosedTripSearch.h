// The closed-trip archive's search rules: the filter for one of its six
// items over a period of reception dates. Typed text enters only as quoted
// literals, so quotes or ".or. .T." in it are only text to look for.
#pragma once

#include <optional>
#include <string>

#include "dispatch/PeriodSearch.h"

enum class ClosedTripSearchItem {
  Departure,  // "1.출발지($)": the text anywhere in DRH06
  Telephone,  // "2.전화번호": CID12 equals the text's digits
  Vehicle,    // "3.차량정보($)": the text anywhere in DRH03
  ShopName,   // "4.업소명": DRH13 begins with the text
  Name,       // "5.고객명": DRH02 begins with the text
  Driver,     // "6.드라이버": DRH10 begins with the text
};

using ClosedTripQuery = PeriodQuery<ClosedTripSearchItem>;

// The filter of closed trips dated in [from, to] that match; nullopt when
// the text, trimmed, is blank.
std::optional<std::string> closedTripSearchFilter(const ClosedTripQuery& query);
