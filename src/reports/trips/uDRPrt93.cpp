// The unpaid-deposits print.
#include "reports/trips/uDRPrt93.h"

#include "common/xModule.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/TripRowValues.h"

namespace {
// Prints, grouped by driver, the trips whose field 16 is still a blank date. The prefix changes
// the field names only; the template keys stay the same, so one form serves both tables.
const reports::ReportForm kForm93{"DRPRT#93.txt", "DRPRT#93", 12, 5, 0, 9, false};
}

bool TDRPrt93::PrintUnpaid(const std::string& title) {
  xb::Table& t = table_;
  const std::string p = prefix_;
  reports::GroupedTripPrinter printer(
      dataFolder_, t, kForm93, p, p + "10", [&t, p](bool keyShown) -> std::vector<TemplateValue> {
        return {{".DR10", keyShown ? t.getString(p + "10") : std::string()},
                {".DR04", t.getString(p + "04")},
                {".DR02", t.getString(p + "02")},
                {".DR12", t.getString(p + "12")},
                {".DR11", reports::amountText(t, p + "11")},
                {".DR13", t.getString(p + "13")},
                {".DR16", t.getString(p + "16")},
                {".DR14", reports::amountText(t, p + "14")},
                {".DR23", reports::amountText(t, p + "23")},
                {".D1124", reports::fareWithExtra(t, p)}};
      });
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  // True leaves the row out, so a row with a date in field 16 is passed over. The table's filter
  // need not exclude such rows beforehand.
  printer.SkipRow = [&t, p] { return !IsBlankDate(t.getString(p + "16")); };
  return printer.Execute(title);
}
