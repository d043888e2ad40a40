// Rules that set the operating date from the clock at start.
#pragma once

#include <QDateTime>
#include <functional>
#include <optional>
#include <string>

// Where the main window reads the time; tests inject a fixed one.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// A date as the operating date's text "YYYY.MM.DD".
std::string formatOperatingDate(const QDate& date);

// The operating date at the main window's creation: today.
std::string operatingDateAtStart(const QDateTime& now);

// The first activation's rule: a start from "00:00" to "05:59" still belongs
// to the night shift of the day before, so the answer is yesterday; from
// "06:00" on there is no answer and the date stays as it is.
std::optional<std::string> operatingDateAtFirstActivation(const QDateTime& now);
