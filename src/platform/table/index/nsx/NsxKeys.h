// Key values as NSX stores them: sortable bytes whose unsigned byte order is
// the value order. Text keys are their own bytes; numbers, dates and
// timestamps are IEEE doubles turned sortable; logicals are 'T' or 'F'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Expression.h"

namespace xb::nsx {

// 8 bytes: the big-endian double with its top bit set when >= 0 (-0 counts
// as 0), every bit inverted when negative: the expressions' own number key.
inline std::string numberKey(double value) { return encodeNumberKey(value); }
// The value of 8 sortable bytes (REQUIRES: key.size() == 8).
double numberOfKey(std::string_view key);

// Julian day number of a calendar date (2024-01-01 is 2460311).
int64_t julianDay(int year, int month, int day);
// The calendar date of a Julian day number, as YYYYMMDD.
std::string dateText(int64_t julianDay);
// A date key: the sortable Julian day; the empty date is day 0.
std::string dateKey(int year, int month, int day);
// A timestamp key: the Julian day plus milliseconds of the day / 86,400,000.
std::string timestampKey(int64_t julianDay, int64_t millisecondOfDay);

inline std::string logicalKey(bool value) { return value ? "T" : "F"; }

}  // namespace xb::nsx
