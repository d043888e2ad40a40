// Sortable doubles and the Julian day arithmetic of date keys.
#include "platform/table/index/nsx/NsxKeys.h"

#include <bit>
#include <cstdio>

namespace xb::nsx {

double numberOfKey(std::string_view key) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits = (bits << 8) | uint8_t(key[i]);
  // A set top bit marks a value >= 0 and is cleared; otherwise all bits are turned back. Key
  // 0xBFF0000000000000 gives 0x3FF0000000000000, which is 1.0.
  bits = (bits >> 63) ? bits & ~(uint64_t(1) << 63) : ~bits;
  return std::bit_cast<double>(bits);
}

int64_t julianDay(int year, int month, int day) {
  // The Gregorian calendar's day count (Fliegel and Van Flandern).
  int64_t a = (14 - month) / 12;
  int64_t y = year + 4800 - a;
  int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

std::string dateText(int64_t jd) {
  int64_t a = jd + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  int day = int(e - (153 * m + 2) / 5 + 1);
  int month = int(m + 3 - 12 * (m / 10));
  int year = int(100 * b + d - 4800 + m / 10);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

std::string dateKey(int year, int month, int day) {
  // Without this case the formula would make the empty date day 1721028.
  if (year == 0 && month == 0 && day == 0) return numberKey(0);
  return numberKey(double(julianDay(year, month, day)));
}

std::string timestampKey(int64_t jd, int64_t millisecondOfDay) {
  // Noon is 43,200,000 ms and adds 0.5.
  return numberKey(double(jd) + double(millisecondOfDay) / 86400000.0);
}

}  // namespace xb::nsx
