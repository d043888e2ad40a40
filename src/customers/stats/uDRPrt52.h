// TDRPrt52, the top customer list print (template DRPrt#52): the dormant
// list's lines with the customer's points and his range count and total.
#pragma once

#include <QString>

#include "customers/stats/StatsCursorPrint.h"

class TDRPrt52 : public StatsCursorPrint {
 public:
  using StatsCursorPrint::StatsCursorPrint;

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog and prints.
  void PrintTopCustomers(const QString& title, bool rangeChoice = true);
};
