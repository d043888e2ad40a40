// The customer search popup's rules: the filter a typed text makes (a
// customer by the last digits or whole number of a telephone, a vehicle
// key, an exact name or vehicle; a member by "/" and its number) and the
// two result lines. Every typed text enters the filter as a quoted literal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The filter for `typed` (CP949); nullopt when it holds nothing but blanks.
std::optional<std::string> customerScanFilter(std::string_view typed);

struct CustomerScanResult {
  enum Kind { Blank, None, One, Several, Refused } kind = Blank;
  uint32_t count = 0;
  uint32_t recNo = 0;  // the customer found (One)
  std::string line1;   // the two result lines, CP949
  std::string line2;
  xb::Status error;  // why the engine refused the filter (Refused)
};

// Puts `customers` (DRM) in natural order with the filter of `typed` and
// counts the matches. None, One and Several leave the filter set (the
// grid shows the matches) with the cursor on the first; Blank and Refused
// leave none.
CustomerScanResult scanCustomers(xb::Table& customers, std::string_view typed);
