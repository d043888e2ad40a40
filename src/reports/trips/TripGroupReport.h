// The period reports that sum the closed trips per group of one field (the
// driver's totals, the day's totals): the sums are taken per group before
// the lines are printed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "reports/periods/GroupTotals.h"
#include "reports/periods/PeriodReport.h"

namespace reports {

class TripGroupReport : public PeriodReport {
 protected:
  // REQUIRES: `table` DRH filtered and ordered by a tag on `keyField`.
  TripGroupReport(const std::filesystem::path& dataFolder, xb::Table& table, const ReportForm& form,
                  const char* keyField)
      : PeriodReport(dataFolder, table, form), totals_(table, "DRH", keyField) {
    groupBy(&totals_);
  }

  GroupTotals totals_;
};

}  // namespace reports
