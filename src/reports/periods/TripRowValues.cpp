// Formatting of the values a period report prints from one row.
#include "reports/periods/TripRowValues.h"

#include <cstdlib>

#include "common/xModule.h"
#include "platform/table/Table.h"
#include "print/ReportRows.h"
#include "reports/periods/PeriodReport.h"
#include "reports/periods/ReportScope.h"

namespace reports {

std::string amountText(const xb::Table& table, std::string_view field) {
  return masked(table.getInt(field), kAmountMask);
}

int64_t wholeNumber(const ReportRows& rows, int field) {
  return wholeNumber(rows.getString(field));
}

int64_t wholeNumber(std::string_view text) {
  // strtoll's reading (blanks, a sign, digits up to the first other byte),
  // without its locale look-ups: a month's print reads seven amounts a row.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i == text.size()) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  const size_t first = i;
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + uint64_t(text[i] - '0');
  // Past 18 digits the value may leave 64 bits: strtoll's clamping holds.
  if (i - first > 18) return std::strtoll(std::string(text).c_str(), nullptr, 10);
  return negative ? -int64_t(value) : int64_t(value);
}

std::string amountText(const ReportRows& rows, int field) {
  return masked(wholeNumber(rows, field), kAmountMask);
}

std::string fareWithExtra(const xb::Table& table, std::string_view prefix) {
  const std::string p(prefix);
  return masked(table.getInt(p + "11") + table.getInt(p + "24"), kAmountMask);
}

std::string routeText(const xb::Table& table, std::string_view prefix) {
  const std::string p(prefix);
  std::string from =
      trimRight(table.getString(p + "06")) + " " + trimRight(table.getString("DRM01"));
  from.erase(0, from.find_first_not_of(' ') == std::string::npos ? from.size()
                                                                 : from.find_first_not_of(' '));
  return LeftBytesMbcs(from + " - " + trimRight(table.getString(p + "08")), 24);
}

std::string memoLine(const xb::Table& table, std::string_view field, int bytes) {
  std::string text = table.getMemo(field);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return LeftBytesMbcs(text, bytes);
}

}  // namespace reports
