// TDRPrt53, the dormant customer list print (template DRPrt#53): two lines
// per customer of the caller's statistics cursor. Its record values serve
// the top-customer list print as well.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "print/ReportTemplate.h"

namespace xb {
class Table;
}

// The record lines' placeholders for the current row of `drs`: ".SEQ"
// (`lineNo` right-aligned in 4), the number trimmed, the other card fields
// as stored.
std::vector<TemplateValue> statsRecordValues(const xb::Table& drs, int lineNo);

class TDRPrt53 {
 public:
  // `statistics` is the caller's DRS cursor, filtered and ordered as it is
  // to be printed; it outlives the print.
  TDRPrt53(xb::Table& statistics, std::filesystem::path dataFolder)
      : statistics_(statistics), dataFolder_(std::move(dataFolder)) {}

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog and prints.
  void PrintDormantCustomers(const QString& title, bool rangeChoice = true);

 private:
  xb::Table& statistics_;
  std::filesystem::path dataFolder_;
};
