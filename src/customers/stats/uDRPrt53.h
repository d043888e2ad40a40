// TDRPrt53, the dormant customer list print (template DRPrt#53): two lines
// per customer of the caller's statistics cursor. Its record values serve
// the top-customer list print as well.
#pragma once

#include <QString>
#include <vector>

#include "customers/stats/StatsCursorPrint.h"
#include "print/ReportTemplate.h"

// The record lines' placeholders for the current row of `drs`: ".SEQ"
// (`lineNo` right-aligned in 4), the number trimmed, the other card fields
// as stored.
std::vector<TemplateValue> statsRecordValues(const xb::Table& drs, int lineNo);

class TDRPrt53 : public StatsCursorPrint {
 public:
  using StatsCursorPrint::StatsCursorPrint;

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog and prints.
  void PrintDormantCustomers(const QString& title, bool rangeChoice = true);
};
