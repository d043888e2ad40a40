// The dormant customer list.
#include "customers/stats/uDRHuman.h"

#include "common/AppContext.h"
#include "customers/stats/RecountPeriod.h"
#include "customers/stats/uDRPrt53.h"
#include "customers/ranges/xDRScope36.h"

TFormDRHuman::TFormDRHuman(AppContext& context, QWidget* parent)
    : StatsListWindow(context, "DRHuman", QStringLiteral("휴면고객/거래가 중단된 고객"),
                      statsColumns({"SLM01", "SLM02", "SLM04", "SLM05", "SLM07", "SLM27", "SLM12",
                                    "SLM21", "SLM22", "SLM23", "DRS01", "DRS02", "DRS03", "DRS04",
                                    "DRS05", "DRS06", "DRS07", "DRS08", "DRS09", "DRS10"}),
                      parent) {
  setObjectName(QStringLiteral("FormDRHuman"));
  setWindowTitle(QStringLiteral("휴면고객명단"));
}

void TFormDRHuman::ChooseRange() {
  TxDRScope36 scope(context_);
  // An accepted range starts the recount at once; a cancelled dialog changes neither filter nor
  // label, and only the position is drawn again.
  if (scope.Execute(this))
    ShowDormant(scope.First, scope.Last);
  else
    drawPosition();
}

void TFormDRHuman::ShowDormant(const std::string& first, const std::string& last) {
  // The last day serves twice, as the end of the trip range and as the latest registration date.
  // For a range ending 2024.03.31, a customer registered on 2024.04.01 is left out although he has
  // no trips in it.
  RecountAndFilter(first, last, QString::fromStdString(first + " ~ " + last), dormantFilter(last));
}

void TFormDRHuman::Print() {
  // "From the current row" starts at the grid's row.
  const uint32_t recNo = currentRecNo();
  if (recNo) (void)drs_.goTo(recNo);
  // The print reads through the same cursor the grid shows, so the grid is frozen while it runs,
  // and the refresh afterwards returns to the remembered row.
  withGridFrozen([this] {
    TDRPrt53(drs_, context_.dataFolder())
        .PrintDormantCustomers(QStringLiteral("휴면고객명단 ") + trimmedRangeLabel());
  });
  refresh(recNo, false);
}
