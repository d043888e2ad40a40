// The by-driver print of receptions and closed trips.
#include "reports/trips/uDRPrt81.h"

#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/TripRowValues.h"

namespace {
// Prints trips grouped by driver from one of two tables whose fields are numbered alike. The
// source picks the form and the field prefix together, and the printer asks the function passed to
// it for a line's values, read from the table's current row.
const reports::ReportForm kForm81{"DRPRT#81.txt", "DRPRT#81", 12, 5, 0, 9, true};
const reports::ReportForm kForm90{"DRPRT#90.txt", "DRPRT#90", 12, 5, 0, 9, true};
}  // namespace

bool TDRPrt81::PrintReceptionsByDriver(const std::string& title) {
  const bool receptions = source_ == Source::Receptions;
  // The prefix builds field names and template keys alike: "DRH" gives the field DRH10 and the key
  // .DRH10.
  const std::string p = receptions ? "DRD" : "DRH";
  xb::Table& t = table_;
  reports::GroupedTripPrinter printer(
      dataFolder_, t, receptions ? kForm81 : kForm90, p, p + "10",
      [&t, p](bool keyShown) -> std::vector<TemplateValue> {
        const std::string dot = "." + p;
        // A driver not shown is passed as empty text, so the key still has a value.
        return {{dot + "10", keyShown ? t.getString(p + "10") : std::string()},
                {dot + "04", t.getString(p + "04")},
                {dot + "02", t.getString(p + "02")},
                {dot + "12", t.getString(p + "12")},
                {dot + "11", reports::amountText(t, p + "11")},
                {dot + "13", t.getString(p + "13")},
                {dot + "16", t.getString(p + "16")},
                {dot + "14", reports::amountText(t, p + "14")},
                {dot + "23", reports::amountText(t, p + "23")},
                {dot + "68", reports::routeText(t, p)},
                {".DR15", t.getString(p + "15")},
                {".D1124", reports::fareWithExtra(t, p)},
                {dot + "41", t.getTrimmed(p + "41")}};
      });
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  printer.NoGroupSubtotals = NoGroupSubtotals;
  return printer.Execute(title);
}
