// The top customer list.
#include "customers/stats/uDRWooSu.h"

#include "common/AppContext.h"
#include "customers/stats/RecountPeriod.h"
#include "customers/stats/uDRPrt52.h"
#include "customers/ranges/xDRScope38.h"

namespace {

// Lists the customers whose recounted trips reach a minimum amount and count, largest amount
// first. ChooseRange() asks for the range and minimums, and ShowTop() recounts and filters, then
// sorts, then refreshes. Print() works on the same cursor, and ClearRange() drops the sort before
// the base class clears the range.
constexpr int kAmountColumn = 0;  // DRS10

}  // namespace

void TFormDRWooSu::ClearRange() {
  sortByAmount(-1);  // the whole file in the cursor's order
  StatsListWindow::ClearRange();
}

// DRS10 must stay first in this list, because kAmountColumn sorts by position 0.
TFormDRWooSu::TFormDRWooSu(AppContext& context, QWidget* parent)
    : StatsListWindow(context, "DRWooSu", QStringLiteral("우수고객/기간별실적통계"),
                      statsColumns({"DRS10", "DRS09", "SLM04", "SLM05", "SLM01", "SLM02", "SLM07",
                                    "SLM27", "SLM12", "DRS04", "DRS05", "SLM21", "SLM22", "SLM23",
                                    "DRS01", "DRS02", "DRS03", "DRS06", "DRS07", "DRS08"}),
                      parent) {
  setObjectName(QStringLiteral("FormDRWooSu"));
  setWindowTitle(QStringLiteral("보고서"));
}

void TFormDRWooSu::ChooseRange() {
  TxDRScope38 scope(context_);
  if (scope.Execute(this))
    ShowTop(scope.Kind, scope.From, scope.To, scope.Amount, scope.Count);
  else
    drawPosition();
}

void TFormDRWooSu::ShowTop(RangeKind kind, const std::string& from, const std::string& to,
                           int64_t minAmount, int64_t minCount) {
  const PeriodRange range = periodRange(kind, from, to);
  // The recount comes before the sort, which orders rows by the amounts it produces.
  RecountAndFilter(range.first, range.last, range.text, topFilter(minAmount, minCount));
  // The largest total first; DRS.NSX has no order for it.
  sortByAmount(kAmountColumn);
  refresh(0, false);
}

void TFormDRWooSu::Print() {
  // "From the current row" starts at the grid's row.
  const uint32_t recNo = currentRecNo();
  if (recNo) (void)drs_.goTo(recNo);
  // Printing uses the grid's own cursor, so the grid is frozen meanwhile and refreshed with the
  // saved recNo afterwards.
  withGridFrozen([this] {
    TDRPrt52(drs_, context_.dataFolder())
        .PrintTopCustomers(QStringLiteral("우수고객명단 ") + trimmedRangeLabel());
  });
  refresh(recNo, false);
}
