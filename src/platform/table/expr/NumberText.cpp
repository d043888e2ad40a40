// Reading and printing right-aligned ASCII numbers.
#include "platform/table/expr/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace xb::expr {

// Converts between ASCII digits and doubles through charconv, so the locale cannot change the
// decimal point.
double parseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // from_chars() accepts a minus but not a plus.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? value : 0;
}

void formatNumber(double value, int width, int decimals, char* out) {
  // Rounds first because to_chars() takes ties to even: 1.25 to one place becomes 1.3 here, not
  // 1.2.
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // never print "-0"
  char digits[400];
  auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, decimals);
  const int length = ec == std::errc() ? int(end - digits) : width + 1;
  // Infinity or NaN would print as a word that might fit the width.
  if (length > width || !std::isfinite(rounded)) {
    std::memset(out, '*', size_t(width));
    return;
  }
  std::memset(out, ' ', size_t(width - length));
  std::memcpy(out + (width - length), digits, size_t(length));
}

}  // namespace xb::expr
