// The date picker component.
#include "common/calendar/xCalendar.h"

#include "common/calendar/CalendarWindow.h"

// Runs the window modally and derives sDate from Date, so the two fields agree after OK.
bool TxCalendar::Execute(QWidget* parent) {
  TCalendar window(parent);
  if (window.exec() != QDialog::Accepted) return false;
  Date = window.selectedDate();
  sDate = DateToDateStr(Date);
  return true;
}
