// The date scope every period report asks for (one day, one month or a
// from-to period) and the filter texts the reports build from it and from
// their conditions. Every typed value enters a filter through
// xb::quoteLiteral, so a quote in a name can neither break nor widen it.
// Texts are CP949.
#pragma once

#include <QDate>
#include <string>
#include <string_view>
#include <utility>

namespace reports {

enum class Scope { Day, Month, Period };

struct ScopeDates {
  std::string day;    // "YYYY.MM.DD"
  std::string month;  // "YYYY.MM"
  std::string from;   // "YYYY.MM.DD"
  std::string to;     // "YYYY.MM.DD"
};

// The dialogs' defaults from the system date: the day and the month of
// today, the period from the first of this month to today.
ScopeDates defaultScopeDates(const QDate& today);

// `name` (CP949) + " ( 일별: day )", " ( 월별: month )" or " ( 기간별: from ~ to )".
std::string scopeTitle(std::string_view name, Scope scope, const ScopeDates& dates);

// The scope on the date field `dateField`: `dateField = "day"` (or the
// month, which selects every day of it: the filter's "=" compares only as
// far as the right-hand text), or `(dateField >= "from" .and. dateField <=
// "to")`.
std::string scopeCondition(std::string_view dateField, Scope scope, const ScopeDates& dates);

// The same scope as key bounds on an order by the date (each bound compared
// over its own length, so the month bounds every day of it): a walk then
// reads only the scope's rows instead of testing every row.
std::pair<std::string, std::string> scopeBounds(Scope scope, const ScopeDates& dates);

// `text` without its trailing blanks.
std::string trimRight(std::string text);
// True when `text` holds nothing but blanks.
bool isBlank(std::string_view text);

// A filter text built clause by clause, each joined with " .and. ".
class ConditionText {
 public:
  ConditionText() = default;
  explicit ConditionText(std::string first) : text_(std::move(first)) {}

  // Appends a clause as given (a fixed condition of the program's own).
  ConditionText& add(std::string_view clause);
  // `field = value`: selects every value beginning with `value`.
  ConditionText& startsWith(std::string_view field, std::string_view value);
  // `field = value` with `value` padded to the field's `width`: the whole
  // stored value, so "KIM" does not also select "KIMS".
  ConditionText& whole(std::string_view field, std::string_view value, int width);
  // `(field >= low .and. field <= high)` on texts.
  ConditionText& between(std::string_view field, std::string_view low, std::string_view high);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace reports
