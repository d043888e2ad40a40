// The date picker of the whole system and the date-text helpers built on it.
//
// TxCalendar::Execute opens the perpetual calendar "만세력" (TCalendar) and, on
// OK, hands back the picked day as a date and as "YYYY.MM.DD" text.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <string>
#include <string_view>

class QWidget;

class TxCalendar : public QObject {
  Q_OBJECT

 public:
  explicit TxCalendar(QObject* parent = nullptr) : QObject(parent) {}

  // Shows the calendar modally. On OK stores the picked day in Date and sDate
  // and answers true; otherwise leaves both unchanged and answers false.
  bool Execute(QWidget* parent = nullptr);

  QDate Date;
  std::string sDate;  // "YYYY.MM.DD"
};

// Reads "YYYY.MM.DD" (year from characters 1-4, month 6-7, day 9-10; a blank
// part counts as 0). A date that exists gives that day at 00:00; anything else
// (an empty text, "    .  .  ", 2023.02.29 ...) gives the current date and time.
QDateTime DateStrToDate(std::string_view text);
// "YYYY.MM.DD".
std::string DateToDateStr(const QDate& date);
// "28" to "31": the days of the month of "YYYY.MM" or "YYYY.MM.DD" (read by
// DateStrToDate, so an unreadable text gives the current month's).
std::string DaysInMonthStr(std::string_view text);
