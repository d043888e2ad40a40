// TDRPrt81: receptions (DRD, "DRPRT#81") or closed trips (DRH, report 90's
// "DRPRT#90") grouped by driver, with subtotals per driver and totals.
#pragma once

#include <filesystem>
#include <string>

namespace xb {
class Table;
}

class TDRPrt81 {
 public:
  enum class Source { Receptions, ClosedTrips };
  // REQUIRES: `table` DRD (Receptions) or DRH (ClosedTrips), filtered and
  // ordered by driver, outliving the print.
  TDRPrt81(const std::filesystem::path& dataFolder, xb::Table& table,
           Source source = Source::Receptions)
      : dataFolder_(dataFolder), table_(table), source_(source) {}

  bool SubtotalsAtEnd = true;
  bool NoGroupSubtotals = false;

  // Prints through the print dialog; false when the template is missing.
  bool PrintReceptionsByDriver(const std::string& title);

 private:
  std::filesystem::path dataFolder_;
  xb::Table& table_;
  Source source_;
};

// Report 90's print: the same walk on closed trips.
class TDRPrt90 : public TDRPrt81 {
 public:
  TDRPrt90(const std::filesystem::path& dataFolder, xb::Table& table)
      : TDRPrt81(dataFolder, table, Source::ClosedTrips) {}
  bool PrintSalesByDriver(const std::string& title) { return PrintReceptionsByDriver(title); }
};
