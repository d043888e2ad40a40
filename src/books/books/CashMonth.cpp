// The cash book's month and the texts made from it.
#include "books/books/CashMonth.h"

#include "common/calendar/calendar_unit.h"
#include "common/xModule.h"

namespace books {

// Steps a year and month to its neighbours, wrapping at the year's ends, and formats the pair as
// text.
CashMonth CashMonth::prior() const {
  return month == 1 ? CashMonth{year - 1, 12} : CashMonth{year, month - 1};
}

CashMonth CashMonth::next() const {
  return month == 12 ? CashMonth{year + 1, 1} : CashMonth{year, month + 1};
}

// Multiplying by 100 leaves two digits for the month, so 2024 and 5 give 202405.
std::string CashMonth::yyyymm() const { return std::to_string(year * 100 + month); }

std::string CashMonth::firstDay() const {
  return PadInt(year, 4, '0') + "." + PadInt(month, 2, '0') + ".01";
}

// Only the day differs from firstDay(); it depends on the year because of February.
std::string CashMonth::lastDay() const {
  return PadInt(year, 4, '0') + "." + PadInt(month, 2, '0') + "." +
         PadInt(calendar::DaysInMonth(year, month), 2, '0');
}

std::string CashMonth::summaryTitle() const {
  return "해당년월: " + std::to_string(year) + "년 " + std::to_string(month) + "월";
}

}  // namespace books
