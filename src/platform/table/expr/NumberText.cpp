// Reading and printing right-aligned ASCII numbers.
#include "platform/table/expr/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace xb::expr {

double parseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') whole = whole * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
      whole += (text[i] - '0') * scale;
  }
  return negative ? -whole : whole;
}

void formatNumber(double value, int width, int decimals, char* out) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // never print "-0"
  char digits[400];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, rounded,
                                 std::chars_format::fixed, decimals);
  const int length = ec == std::errc() ? int(end - digits) : width + 1;
  if (length > width || !std::isfinite(rounded)) {
    std::memset(out, '*', size_t(width));
    return;
  }
  std::memset(out, ' ', size_t(width - length));
  std::memcpy(out + (width - length), digits, size_t(length));
}

}  // namespace xb::expr
