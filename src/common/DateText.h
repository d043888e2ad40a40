// The "YYYY.MM.DD" date texts the tables and edits carry, read and written.
#pragma once

#include <QDate>
#include <QDateTime>
#include <string>
#include <string_view>

// Reads "YYYY.MM.DD" (year from characters 1-4, month 6-7, day 9-10; a blank
// part counts as 0). A date that exists gives that day at 00:00; anything else
// (an empty text, "    .  .  ", 2023.02.29 ...) gives the current date and time.
QDateTime DateStrToDate(std::string_view text);
// "YYYY.MM.DD".
std::string DateToDateStr(const QDate& date);
// "28" to "31": the days of the month of "YYYY.MM" or "YYYY.MM.DD" (read by
// DateStrToDate, so an unreadable text gives the current month's).
std::string DaysInMonthStr(std::string_view text);
