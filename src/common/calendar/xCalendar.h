// The date picker of the whole system; the date-text helpers it hands back
// with come from common/DateText.h, included here for its users.
//
// TxCalendar::Execute opens the perpetual calendar "만세력" (TCalendar) and, on
// OK, hands back the picked day as a date and as "YYYY.MM.DD" text.
#pragma once

#include <QDate>
#include <QObject>
#include <string>

#include "common/DateText.h"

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
