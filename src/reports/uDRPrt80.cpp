// The sales-by-day print.
#include "reports/uDRPrt80.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "reports/GroupedTripPrinter.h"
#include "reports/TripRowValues.h"

namespace {
// Prints closed trips grouped by the date in DRH04, one template line per trip. The grouped
// printer drives the walk and calls the lambda for the values of a line, which are read from the
// table's current row. The caller sets the filter, and the subtotal switches have to be set before
// PrintSalesByDay() runs.
const reports::ReportForm kForm80{"DRPRT#80.txt", "DRPRT#80", 12, 5, 0, 9, true};
}

bool TDRPrt80::PrintSalesByDay(const std::string& title) {
  xb::Table& t = table_;
  reports::GroupedTripPrinter printer(
      dataFolder_, t, kForm80, "DRH", "DRH04", [&t](bool keyShown) -> std::vector<TemplateValue> {
        // Any mark in DRH20 counts as cancelled: the line then shows <취소> in place of DRH02 and a
        // blank DRH12, while its amounts are still printed.
        const bool cancelled = !t.getTrimmed("DRH20").empty();
        // The date is left blank when the printer says the key is not to be shown.
        return {{".DRH04", keyShown ? t.getString("DRH04") : std::string()},
                {".DRH10", t.getString("DRH10")},
                {".DRH02", cancelled ? cp949::fromUtf8Lossy("<취소>") : t.getString("DRH02")},
                {".DRH12", cancelled ? std::string() : t.getString("DRH12")},
                {".DRH11", reports::amountText(t, "DRH11")},
                {".DRH13", t.getString("DRH13")},
                {".DRH16", t.getString("DRH16")},
                {".DRH14", reports::amountText(t, "DRH14")},
                {".DRH23", reports::amountText(t, "DRH23")},
                {".DRH03", t.getString("DRH03")},
                {".DRH06", t.getString("DRH06")},
                {".DRH08", t.getString("DRH08")},
                {".DR15", t.getString("DRH15")},
                {".D1124", reports::fareWithExtra(t, "DRH")},
                {".DRH41", t.getString("DRH41")}};
      });
  // The switches must reach the printer before Execute(), which does the printing.
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  printer.NoGroupSubtotals = NoGroupSubtotals;
  return printer.Execute(title);
}
