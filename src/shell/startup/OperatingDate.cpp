// Operating date rules; see OperatingDate.h.
#include "shell/startup/OperatingDate.h"

// Turns the start time into operating-date text: today's date, or yesterday's for an early start.
std::string formatOperatingDate(const QDate& date) {
  return date.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

std::string operatingDateAtStart(const QDateTime& now) { return formatOperatingDate(now.date()); }

std::optional<std::string> operatingDateAfterStart(const QDateTime& now) {
  if (now.time().hour() >= 6) return std::nullopt;
  // addDays crosses month ends: 05:59 on 2024.03.01 gives "2024.02.29".
  return formatOperatingDate(now.date().addDays(-1));
}
