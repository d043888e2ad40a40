// The filters and titles the book windows set before a list print and while
// a book is limited to one bank, loan or card. Every typed or master text
// enters the filter through xb::quoteLiteral, so a quote in a name or
// summary can neither break nor widen the filter.
#pragma once

#include <string>

namespace books {

// The range kinds of the range dialogs.
enum class RangeKind { Day = 1, Month = 2, Period = 3 };

// What a range dialog returned (CP949 texts as typed).
struct PrintRange {
  RangeKind kind = RangeKind::Day;
  std::string from;     // "YYYY.MM.DD", or "YYYY.MM" for a month
  std::string to;       // "YYYY.MM.DD"; Period only
  std::string summary;  // blank = every summary
  std::string company;  // trimmed; blank = every company (issued invoices)
};

// The book a title is for (Issued: the issued tax invoices).
enum class ListBook { Deposit, Loan, Card, Issued };

// The filter of a book limited to `limit` (the master's name as stored,
// trailing blanks included): rows whose SLB03 begins with it, as the
// office's filters compare. Empty when the limit is blank.
std::string limitFilter(const std::string& limit);

// The list-print filter: the range on SLB01, the summary on SLB02 when
// `withSummary` and not blank, and the limit on SLB03 when not blank.
std::string listFilter(const PrintRange& range, bool withSummary, const std::string& limit);

// The issued-invoice report's filter on the item lines: the range on the
// trade date LST10.LST11.LST12 (a month compares LST10.LST11, so a month
// stored as one digit does not match).
std::string issuedFilter(const PrintRange& range);

// The title of a list print, e.g. "월별 예금현황 ( 2024.05 )" (CP949).
std::string listTitle(ListBook book, const PrintRange& range);

// True when `text` is empty after cutting blanks at both ends.
bool isBlank(const std::string& text);

}  // namespace books
