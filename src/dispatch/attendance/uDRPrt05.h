// TDRPrt05: the drivers' month attendance sheet, one line of day statuses
// and two of check-in and check-out times per driver under a header of the
// month's weekdays, through the banded report driver and the template
// DRPRT#05 of the data folder.
#pragma once

#include <QDate>
#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TDRPrt05 {
 public:
  // `month` (the month table, ordered and positioned as shown) must outlive
  // the print.
  TDRPrt05(xb::Table& month, std::filesystem::path dataFolder);

  int FirstWeekday = 1;  // of the month's first day, 1 = Sunday .. 7 = Saturday
  int DaysInMonth = 31;
  bool RangeChoice = false;
  QDate Today = QDate::currentDate();  // the header's print date

  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog and prints under `title`.
  void PrintAttendanceSheet(const QString& title);

 private:
  xb::Table& month_;
  std::filesystem::path dataFolder_;
};
