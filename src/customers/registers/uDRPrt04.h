// TDRPrt04, the registrations list by region (template DRPRT#04): the
// customers in postcode order, grouped by province (the postcode's first
// digit) and district (its second and third), each group named on its
// first line and on the first line of every page, with district and
// province subtotals and, on the last page, the total.
#pragma once

#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TDRPrt04 {
 public:
  // `customers` is the caller's DRM cursor in postcode order (tag SLM21),
  // filtered as it is to be printed; `postcodes` the POSTCODE cursor in its
  // postcode order. Both open, outliving the print.
  TDRPrt04(xb::Table& customers, xb::Table& postcodes, std::filesystem::path dataFolder)
      : customers_(customers), postcodes_(postcodes), dataFolder_(std::move(dataFolder)) {}

  // Loads the template (a missing one is told and nothing is printed), runs
  // the print dialog with the operator's range choice when `rangeChoice`,
  // and prints. A postcode the directory lacks prints its group unnamed.
  void PrintRegionRegister(const QString& title, bool rangeChoice = true);

 private:
  xb::Table& customers_;
  xb::Table& postcodes_;
  std::filesystem::path dataFolder_;
};
