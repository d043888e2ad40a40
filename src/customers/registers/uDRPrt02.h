// TDRPrt02, the customer register print (template DRPRT#02, landscape): one
// line per customer of the caller's cursor with his statistics, and the
// mobile numbers of the printed customers left in LOG/XLS.TXT of the data
// folder for the text-message program.
#pragma once

#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TDRPrt02 {
 public:
  // `customers` is the caller's DRM cursor, filtered and ordered as it is to
  // be printed; `statistics` a DRS cursor ordered by SLM05 (it is moved).
  // Both open, outliving the print.
  TDRPrt02(xb::Table& customers, xb::Table& statistics, std::filesystem::path dataFolder)
      : customers_(customers), statistics_(statistics), dataFolder_(std::move(dataFolder)) {}

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog with the operator's range choice when `rangeChoice`,
  // prints, then replaces XLS.TXT when a printed customer added a number; a
  // failed write is told and the old list stays. A cancelled print leaves
  // XLS.TXT alone.
  void PrintCustomerRegister(const QString& title, bool rangeChoice = true);

 private:
  xb::Table& customers_;
  xb::Table& statistics_;
  std::filesystem::path dataFolder_;
};
