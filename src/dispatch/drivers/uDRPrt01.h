// TDRPrt01: the driver list "드라이버 관리대장" (template DRPRT#01 of the
// data folder), one line per driver of the table in its current order.
#pragma once

#include <QString>

#include "dispatch/drivers/DriverPrintPage.h"

// In: the driver cursor as the register has it.
class TDRPrt01 : public DriverPrintInput {
 public:
  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog and prints: lines 0-5 head each page (".HEAD",
  // ".DATE", ".PG"), line 6 each driver, lines 7-8 end each page.
  void PrintDriverRegister(const QString& title);
};
