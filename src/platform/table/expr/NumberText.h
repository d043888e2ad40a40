// Numbers as xBase stores and prints them: right-aligned ASCII digits.
#pragma once

#include <string_view>

namespace xb::expr {

// The number at the start of `text` after leading blanks: an optional sign,
// digits and an optional decimal part. Blank or unreadable text is 0;
// reading stops at the first byte that does not belong to the number.
double parseNumber(std::string_view text);

// Writes `value` rounded half away from zero to `decimals` places,
// right-aligned in exactly `width` bytes at `out`; a value too wide for the
// width is written as `width` asterisks. REQUIRES: 1 <= width <= 64,
// 0 <= decimals.
void formatNumber(double value, int width, int decimals, char* out);

}  // namespace xb::expr
