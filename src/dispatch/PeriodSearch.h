// What the searches over a period share (the desk's receptions, the archive's
// closed trips): the query of one item, a typed text and a period, and the
// pieces of their filters. Typed text enters only as quoted literals.
#pragma once

#include <string>

// One search: the item looked in (the first item unless set), the text as
// typed (CP949) and the period of dates "YYYY.MM.DD", taken as typed.
template <class Item>
struct PeriodQuery {
  Item item{};
  std::string text;
  std::string from;
  std::string to;
};

// "(field >= 'from' .and. field <= 'to')".
std::string periodCondition(const char* dateField, const std::string& from, const std::string& to);
// "CID12 = 'digits'": the caller number of the text's digits. A text without
// a digit must find nothing, not every blank number.
std::string telephoneCondition(const std::string& text);
