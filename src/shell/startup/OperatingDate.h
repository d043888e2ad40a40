// Rules that set the operating date from the clock at start.
#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>
#include <string>

// A date as the operating date's text "YYYY.MM.DD".
std::string formatOperatingDate(const QDate& date);

// The operating date at the main window's creation: today.
std::string operatingDateAtStart(const QDateTime& now);

// The rule once the main window shows: a start from "00:00" to "05:59" still
// belongs to the night shift of the day before, so the answer is yesterday;
// from "06:00" on there is no answer and the date stays as it is.
std::optional<std::string> operatingDateAfterStart(const QDateTime& now);
