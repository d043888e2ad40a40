// The referrer-use print.
#include "reports/trips/uDRPrt95.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/TripRowValues.h"

namespace {
// Prints trips grouped by the referrer number in DRH40 and adds the referrer's name from a second
// table. The printer walks the trips while the name lookup moves the cursor of the statistics, so
// the two have to be separate table objects.
const reports::ReportForm kForm95{"DRPRT#95.txt", "DRPRT#95", 12, 5, 0, 9, true};

// SLM01 of the statistics row of customer `number`; blank when none.
std::string referrerName(xb::Table& statistics, const std::string& number) {
  // A failed seek and a seek without a match both give an empty name, and the print goes on.
  if (!statistics.seek(number, false).isOk() || !statistics.found()) return {};
  return statistics.getString("SLM01");
}
}  // namespace

bool TDRPrt95::PrintReferrerUse(const std::string& title) {
  xb::Table& t = trips_;
  xb::Table& s = statistics_;
  reports::GroupedTripPrinter printer(
      dataFolder_, t, kForm95, "DRH", "DRH40",
      [&t, &s](bool keyShown) -> std::vector<TemplateValue> {
        // Number and name are filled only where the key is shown, which also spares the other rows
        // the seek. The seek takes DRH40 as stored; the printed number is trimmed.
        return {{".DR10", t.getString("DRH10")},
                {".DR04", t.getString("DRH04")},
                {".DR02", t.getString("DRH02")},
                {".DR12", t.getString("DRH12")},
                {".DR11", reports::amountText(t, "DRH11")},
                {".DR13", t.getString("DRH13")},
                {".DR16", t.getString("DRH16")},
                {".DR14", reports::amountText(t, "DRH14")},
                {".DR23", reports::amountText(t, "DRH23")},
                {".D1124", reports::fareWithExtra(t, "DRH")},
                {".DR40", keyShown ? TrimStr(t.getString("DRH40")) : std::string()},
                {".SL01", keyShown ? referrerName(s, t.getString("DRH40")) : std::string()}};
      });
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  return printer.Execute(title);
}
