// Which card gets which new number, for the customer and the shop renumbering.
#pragma once

#include <cstdint>
#include <string_view>

struct RenumberRequest {
  std::string_view oldNumber;  // as stored, right-aligned to 10
  std::string_view newNumber;  // as stored, right-aligned to 10
  uint32_t recNo = 0;          // the card's row that holds oldNumber
};
