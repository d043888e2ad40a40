// The unpaid-deposits dialog.
#include "reports/trips/uDRRep93.h"

#include <QLineEdit>

#include "platform/CodePage.h"
#include "reports/trips/uDRPrt93.h"

// Lists assigned trips with an unpaid deposit from whichever table source() answers, for one
// driver or for all. Field names are built from the prefix p that source() fills in, so the same
// code serves both tables: with p as "DRH" the driver field is DRH10. An empty driver_ stands for
// all drivers.
TFormDRRep93::TFormDRRep93(AppContext& context, DriverPicker pickDriver, QWidget* parent)
    : SourceReportDialog(context, QStringLiteral("기간별 미입현황(기간/드라이버) "),
                         QStringLiteral("FormDRRep93"), parent) {
  std::function<void()> pick;
  // Without a picker the function stays empty and is handed on that way.
  if (pickDriver) {
    pick = [this, pickDriver] {
      if (auto name = pickDriver(this)) chooseDriver(*name);
    };
  }
  xEditName = addChoice(QStringLiteral("드라이버"), QStringLiteral("xEditName"), std::move(pick),
                        [this] { chooseDriver({}); });
}

void TFormDRRep93::chooseDriver(const std::string& name) {
  driver_ = reports::trimRight(name);
  xEditName->setText(cp949::toQString(driver_));
}

void TFormDRRep93::print() {
  std::string p;
  xb::Table* table = source(&p);
  if (!table) return;
  reports::ConditionText filter(sourceScope(p));
  // With no driver chosen, trips that have none assigned are still left out.
  if (driver_.empty())
    filter.add("!Empty(" + p + "10)");
  else
    filter.whole(p + "10", driver_, 10);
  filter.add(p + "20=\" \"");
  table->setOrder(p + "10");
  if (!applyFilter(*table, filter.text())) return;
  TDRPrt93 report(context_.dataFolder(), *table, p);
  // One driver makes a single group, so subtotals at the end are asked for only when all are
  // listed.
  report.SubtotalsAtEnd = driver_.empty();
  report.PrintUnpaid(sourceTitle("기간별 미입금 현황"));
}
