// Filters and titles of the book windows' limits and list prints.
#include "books/books/BookFilters.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace books {

// Builds the filter expressions that pick rows for a limited book or a list print, and the
// matching titles. A filter starts with the date range and gains further conditions with .and.,
// while typed values pass through quoteLiteral. Dates are compared as text, which follows the
// calendar because year, month and day stand in that order at fixed widths.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string limitFilter(const std::string& limit) {
  return isBlank(limit) ? std::string() : xb::quoteLiteral(limit) + " = SLB03";
}

std::string listFilter(const PrintRange& range, bool withSummary, const std::string& limit) {
  std::string filter;
  switch (range.kind) {
    case RangeKind::Day:
      filter = "SLB01 = " + xb::quoteLiteral(range.from);
      break;
    case RangeKind::Month:
      // The first seven characters of "2024.05.17" are "2024.05", the form a month range holds in
      // from.
      filter = "substr(SLB01,1,7) = " + xb::quoteLiteral(range.from);
      break;
    case RangeKind::Period:
      filter = "SLB01 >= " + xb::quoteLiteral(range.from) +
               " .and. SLB01 <= " + xb::quoteLiteral(range.to);
      break;
  }
  if (withSummary && !isBlank(range.summary)) {
    // The range condition already stands in front, so a leading .and. is valid here.
    filter += " .and. SLB02 = " + xb::quoteLiteral(range.summary);
  }
  if (!isBlank(limit)) filter += " .and. SLB03 = " + xb::quoteLiteral(limit);
  return filter;
}

std::string issuedFilter(const PrintRange& range) {
  static const std::string kDay = R"(LST10+"."+LST11+"."+LST12)";
  switch (range.kind) {
    case RangeKind::Day:
      return "( " + kDay + " = " + xb::quoteLiteral(range.from) + " )";
    case RangeKind::Month:
      return R"(( LST10+"."+LST11 = )" + xb::quoteLiteral(range.from) + " )";
    case RangeKind::Period:
      break;
  }
  return "( " + kDay + " >= " + xb::quoteLiteral(range.from) + " ) .and. ( " + kDay +
         " <= " + xb::quoteLiteral(range.to) + " )";
}

std::string listTitle(ListBook book, const PrintRange& range) {
  static const char* const kWhat[] = {"예금현황", "대출현황", "카드내역", "발행내역"};
  static const char* const kKind[] = {"일별 ", "월별 ", "기간별 "};
  const std::string what = kWhat[static_cast<int>(book)];
  // RangeKind starts at 1 and the array at 0, so Month (2) picks entry 1.
  const std::string kind = kKind[static_cast<int>(range.kind) - 1];
  const std::string span =
      range.kind == RangeKind::Period ? range.from + " ~ " + range.to : range.from;
  // Only the UTF-8 literals are converted; span is already CP949 and is joined afterwards, since
  // converting it again would treat it as UTF-8.
  return cp949::fromUtf8Lossy(kind + what + " ( ") + span + " )";
}

}  // namespace books
