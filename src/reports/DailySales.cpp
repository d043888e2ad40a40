// The daily sales points.
#include "reports/DailySales.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "reports/PeriodReport.h"

namespace reports {

// A new point starts when the date differs from the row before, so the rows must come in date
// order. On a failed read the status is returned and out keeps the rows added so far.
xb::Status dailySales(xb::Table& table, const std::string& prefix, DailySales* out) {
  *out = {};
  std::string day;
  xb::Status status = table.goTop();
  while (status && !table.eof()) {
    const std::string date = table.getString(prefix + "04");
    const int64_t sale = table.getInt(prefix + "11") + table.getInt(prefix + "24");
    if (out->days.empty() || date != day) {
      // A date of the form yyyy-mm-dd becomes (mm-dd). The minimum keeps substr from throwing on a
      // shorter text.
      out->days.push_back({"(" + date.substr(std::min<size_t>(5, date.size()), 5) + ")", 0});
      day = date;
    }
    out->days.back().value += sale;
    out->sales += sale;
    out->deposits += table.getInt(prefix + "14");
    status = table.skip();
  }
  return status;
}

std::string dailySalesTitle(const std::string& title, const DailySales& sales) {
  return title + cp949::fromUtf8Lossy("   총매출액 : ") + groupedNumber(sales.sales) +
         cp949::fromUtf8Lossy("   총입금액 : ") + groupedNumber(sales.deposits);
}

}  // namespace reports
