// TDRPrt03: one driver's closed trips "개인운행이력" (template DRPRT#03 of
// the data folder) with running fare and deposit sums.
#pragma once

#include <QString>

#include "dispatch/drivers/DriverPrintPage.h"

// In: the history's closed-trip cursor, limited to the driver.
class TDRPrt03 : public DriverPrintInput {
 public:
  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog and prints: lines 0-5 head each page (".TITLE",
  // ".DATE", ".PG"); each trip is line 6, preceded by a copy of line 5
  // unless it opens the page; each page ends with line 9 and line 10 with
  // the sums so far (".SUM11", ".SUM14"), the last page with lines 7 and 8
  // before them. Sums are 64-bit and widen their mask, never losing digits.
  void PrintDriverTrips(const QString& title);
};
