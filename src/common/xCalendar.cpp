// The date picker component.
#include "common/xCalendar.h"

#include "common/CalendarWindow.h"

// Runs a stack-owned calendar modally and, on OK, derives sDate from the new Date.
bool TxCalendar::Execute(QWidget* parent) {
  TCalendar window(parent);
  if (window.exec() != QDialog::Accepted) return false;
  Date = window.selectedDate();
  sDate = DateToDateStr(Date);
  return true;
}
