// The range a whole-number field holds, so amounts are checked before the
// first write and counters stop at their largest value instead of failing.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/table/Table.h"

struct FieldRange {
  int64_t low = 0, high = 0;
  bool holds(int64_t v) const { return v >= low && v <= high; }
  int64_t clamp(int64_t v) const { return v < low ? low : v > high ? high : v; }
};

// The range of numeric field `field` of `t` (N width w: up to w nines, down
// to minus w-1 nines). An unknown field holds nothing but 0.
FieldRange fieldRange(const xb::Table& t, std::string_view field);

// base + delta for counter `field` of `t`, stopped at the field's range;
// when it stops, a Korean notice naming the field and `owner` (the
// customer number) is added to *notices.
int64_t steppedCounter(const xb::Table& t, std::string_view field, int64_t base, int64_t delta,
                       std::string_view owner, std::vector<QString>* notices);
