// Values the period reports print from a reception or closed-trip row,
// formatted as their templates expect. Texts are CP949.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xb {
class Table;
}
class ReportRows;

namespace reports {

// The integer field as "999,999,999" (wider amounts keep every digit).
std::string amountText(const xb::Table& table, std::string_view field);
// The same for field number `field` (ReportRows::fieldIndex()) of the
// current row, for a walk that looks its fields up once; a whole number
// field's decimals are dropped.
int64_t wholeNumber(const ReportRows& rows, int field);
// A number field's text as stored read as a whole number (strtoll's reading).
int64_t wholeNumber(std::string_view text);
std::string amountText(const ReportRows& rows, int field);
// fare + extra fare (xx11 + xx24) as "999,999,999".
std::string fareWithExtra(const xb::Table& table, std::string_view prefix);
// The route: departure (xx06) and its detail (DRM01) joined by a blank,
// " - ", the destination (xx08); cut to 24 bytes on a character boundary.
std::string routeText(const xb::Table& table, std::string_view prefix);
// The text of a memo field on one line (CR and LF become blanks), cut to
// `bytes` on a character boundary.
std::string memoLine(const xb::Table& table, std::string_view field, int bytes);

}  // namespace reports
