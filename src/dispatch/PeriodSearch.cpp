// The filter pieces of the searches over a period.
#include "dispatch/PeriodSearch.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Builds filter text for the searches, passing each typed value through quoteLiteral before it
// joins the expression.
std::string periodCondition(const char* dateField, const std::string& from, const std::string& to) {
  const std::string field(dateField);
  return "(" + field + " >= " + xb::quoteLiteral(from) + " .and. " + field +
         " <= " + xb::quoteLiteral(to) + ")";
}

std::string telephoneCondition(const std::string& text) {
  const std::string digits = DigitsOnly(text);
  // Only digits are compared, so a typed "010-12" looks for "01012".
  return "CID12 = " + xb::quoteLiteral(digits.empty() ? "X" : digits);
}
