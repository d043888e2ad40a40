// TDRPrt52, the top customer list print (template DRPrt#52): the dormant
// list's lines with the customer's points and his range count and total.
#pragma once

#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TDRPrt52 {
 public:
  // `statistics` is the caller's DRS cursor, filtered and ordered as it is
  // to be printed; it outlives the print.
  TDRPrt52(xb::Table& statistics, std::filesystem::path dataFolder)
      : statistics_(statistics), dataFolder_(std::move(dataFolder)) {}

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog and prints.
  void PrintTopCustomers(const QString& title, bool rangeChoice = true);

 private:
  xb::Table& statistics_;
  std::filesystem::path dataFolder_;
};
