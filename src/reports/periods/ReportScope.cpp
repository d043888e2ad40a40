// Scope titles and filter clauses of the period reports.
#include "reports/periods/ReportScope.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace reports {

// Turns a date into default scope texts, and a chosen scope into a title, a filter condition or a
// pair of key bounds. The dates are zero-padded texts with the year first, so comparing them as
// text also orders them by time. scopeTitle(), scopeCondition() and scopeBounds() switch on the
// same Scope and read only the members of ScopeDates that belong to it. ConditionText collects
// further clauses into one filter text.
ScopeDates defaultScopeDates(const QDate& today) {
  ScopeDates dates;
  dates.day = today.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  dates.month = today.toString(QStringLiteral("yyyy.MM")).toStdString();
  // For 15 March 2024 the month is "2024.03", so the period runs from "2024.03.01" to
  // "2024.03.15"; on the first of a month both ends are equal.
  dates.from = dates.month + ".01";
  dates.to = dates.day;
  return dates;
}

std::string scopeTitle(std::string_view name, Scope scope, const ScopeDates& dates) {
  std::string title(name);
  switch (scope) {
    case Scope::Day:
      return title + cp949::fromUtf8Lossy(" ( 일별: ") + dates.day + " )";
    case Scope::Month:
      return title + cp949::fromUtf8Lossy(" ( 월별: ") + dates.month + " )";
    case Scope::Period:
      // Only the literals are converted from UTF-8; the name is already CP949 and the dates are
      // plain digits and dots.
      return title + cp949::fromUtf8Lossy(" ( 기간별: ") + dates.from + " ~ " + dates.to + " )";
  }
  return title;
}

std::string scopeCondition(std::string_view dateField, Scope scope, const ScopeDates& dates) {
  const std::string field(dateField);
  switch (scope) {
    case Scope::Day:
      return field + " = " + xb::quoteLiteral(dates.day);
    case Scope::Month:
      return field + " = " + xb::quoteLiteral(dates.month);
    case Scope::Period:
      // The parentheses keep the two comparisons together when other clauses are joined to them.
      // Both ends are included, and a from date later than the to date selects no row.
      return "(" + field + " >= " + xb::quoteLiteral(dates.from) + " .and. " + field +
             " <= " + xb::quoteLiteral(dates.to) + ")";
  }
  return {};
}

std::pair<std::string, std::string> scopeBounds(Scope scope, const ScopeDates& dates) {
  switch (scope) {
    case Scope::Day:
      return {dates.day, dates.day};
    case Scope::Month:
      return {dates.month, dates.month};
    case Scope::Period:
      return {dates.from, dates.to};
  }
  return {};
}

std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool isBlank(std::string_view text) {
  // An empty text counts as blank too, because the search finds nothing in it.
  return text.find_first_not_of(' ') == std::string_view::npos;
}

ConditionText& ConditionText::add(std::string_view clause) {
  // The first clause gets no joiner, so a filter with one clause is that clause alone.
  if (!text_.empty()) text_ += " .and. ";
  text_ += clause;
  return *this;
}

ConditionText& ConditionText::startsWith(std::string_view field, std::string_view value) {
  return add(std::string(field) + " = " + xb::quoteLiteral(value));
}

ConditionText& ConditionText::whole(std::string_view field, std::string_view value, int width) {
  std::string padded(value);
  // The width counts CP949 bytes, not characters: "KIM" at width 10 gains seven blanks, while a
  // text already that long stays uncut.
  if (static_cast<int>(padded.size()) < width) padded.resize(width, ' ');
  return startsWith(field, padded);
}

ConditionText& ConditionText::between(std::string_view field, std::string_view low,
                                      std::string_view high) {
  const std::string f(field);
  return add("(" + f + " >= " + xb::quoteLiteral(low) + " .and. " + f +
             " <= " + xb::quoteLiteral(high) + ")");
}

}  // namespace reports
