// The rising or falling shops print.
#include "reports/shops/uPLPrt50.h"

#include "common/xModule.h"
#include "platform/table/Table.h"

namespace {
// Prints the rows whose PL06 difference has the sign that Kind asks for, numbered from 1 in the
// table's order. The inherited walk calls record for the rows, and record itself cuts the walk
// short once Count rows are out.
const reports::ReportForm kForm50{"PLPRT#50.txt", "PLPRT#50", 14, 4, 4, 8, false};
constexpr const char* kAmountSample = "9,999,999,999";

// Padded to the sample's 13 characters so the column lines up on the right.
std::string amount(int64_t value) {
  return PadLeft(reports::groupedNumber(value), int(std::string_view(kAmountSample).size()), ' ');
}
}  // namespace

TPLPrt50::TPLPrt50(const std::filesystem::path& dataFolder, xb::Table& table)
    : PeriodReport(dataFolder, table, kForm50) {}

void TPLPrt50::record() {
  const int64_t difference = table_.getInt("PL06");
  // A zero difference counts as rising.
  if ((Kind == 1 && difference >= 0) || (Kind == 2 && difference < 0)) {
    ++printed_;
    print(4, {{".SEQ", reports::padded(printed_, 4)},
              {".PL02", table_.getString("PL02")},
              {".PL03", table_.getString("PL03")},
              {".PL04", amount(table_.getInt("PL04"))},
              {".PL05", amount(table_.getInt("PL05"))},
              {".PL06", amount(difference)}});
  }
  // The driver's next step then passes the end.
  if (printed_ == Count) (void)table_.goBottom();
}

void TPLPrt50::pageFooter() {
  if (atEnd()) print(5);
  print(6);
}
