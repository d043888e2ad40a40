// The date-text helpers.
#include "common/DateText.h"

namespace {

// A part of a date text: blanks around it ignored, an optional "-", then the
// digits up to the first other character; a blank part is 0.
int readPart(std::string_view text, size_t from, size_t count) {
  if (from >= text.size()) return 0;
  std::string_view part = text.substr(from, count);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  bool negative = false;
  if (!part.empty() && part.front() == '-') {
    negative = true;
    part.remove_prefix(1);
  }
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

QDateTime DateStrToDate(std::string_view text) {
  const int year = readPart(text, 0, 4);
  const int month = readPart(text, 5, 2);
  const int day = readPart(text, 8, 2);
  if (year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
    const QDate date(year, month, day);
    if (date.isValid()) return QDateTime(date, QTime(0, 0));
  }
  return QDateTime::currentDateTime();
}

std::string DateToDateStr(const QDate& date) {
  return date.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

std::string DaysInMonthStr(std::string_view text) {
  std::string full(text);
  if (full.size() == 7) full += ".01";
  return std::to_string(DateStrToDate(full).date().daysInMonth());
}
