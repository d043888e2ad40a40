// The sales-by-driver dialog.
#include "reports/trips/uDRRep90.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "common/edit/xEdit.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "reports/trips/uDRPrt81.h"

// Builds the condition rows of a sales listing over closed trips and turns them into one filter
// expression on DRH. The printed list and the daily chart both take their rows from filterText()
// and their heading from title(), so a condition added there reaches both. Either path opens drh_
// on demand before using it.
TFormDRRep90::TFormDRRep90(AppContext& context, PasswordCheck adminPassword,
                           DriverPicker pickDriver, QWidget* parent)
    : TripConditionsDialog(context, QStringLiteral("기간별 매출현황(드라이버/업소/고객)"),
                           QStringLiteral("FormDRRep90"), std::move(adminPassword),
                           std::move(pickDriver), parent) {
  addTripConditions();
  xEdit06 = new TxEdit;
  xEdit06->setObjectName(QStringLiteral("xEdit06"));
  xEdit06->SetMaxLength(16);
  addCondition(QStringLiteral("출발지"), xEdit06);
  CheckBoxTime = new QCheckBox(QStringLiteral("접수시간"));
  auto time = [](const char* value) {
    auto* e = new TxEdit;
    e->SetTextFormat("99:99");
    e->SetText(value);
    e->setEnabled(false);
    return e;
  };
  timeFrom_ = time("17:00");
  timeTo_ = time("23:59");
  // The two fields follow the box, and filterText() reads them only while it is checked, so the
  // preset 17:00 to 23:59 narrows nothing until then.
  connect(CheckBoxTime, &QCheckBox::toggled, this, [this](bool on) {
    timeFrom_->setEnabled(on);
    timeTo_->setEnabled(on);
  });
  addCondition(QString(), inRow({CheckBoxTime, timeFrom_, timeTo_}));
  auto* chart = new QPushButton(QStringLiteral("F11"));
  chart->setObjectName(QStringLiteral("F11"));
  chart->setToolTip(QStringLiteral("자료를 그래프로 볼수 있습니다."));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a condition field
  // could then open the chart.
  chart->setAutoDefault(false);
  connect(chart, &QPushButton::clicked, this, &TFormDRRep90::showChart);
  addCondition(QString(), chart);
}

void TFormDRRep90::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    showChart();
    return;
  }
  PeriodReportDialog::keyReleaseEvent(event);
}

std::string TFormDRRep90::title() const {
  return reports::scopeTitle(cp949::fromUtf8Lossy("기간별 매출현황"), scopeBox()->scope(),
                             scopeBox()->dates());
}

void TFormDRRep90::showChart() {
  // The password comes first, so a refusal leaves the table unopened.
  if (!askPassword() || !ensureOpen(drh_, DRHTableOpen)) return;
  showDailyChart(drh_, "DRH", filterText(), title(), driver(), "DRH10");
}

std::string TFormDRRep90::filterText() const {
  reports::ConditionText filter(
      reports::scopeCondition("DRH04", scopeBox()->scope(), scopeBox()->dates()));
  appendConditions(filter, "DRH");
  const std::string departure = reports::trimRight(xEdit06->Text());
  // Trailing blanks are cut before the test, so a departure of spaces adds no condition.
  if (!departure.empty()) filter.startsWith("DRH06", departure);
  if (CheckBoxTime->isChecked()) filter.between("DRH15", timeFrom_->Text(), timeTo_->Text());
  // Cancelled trips carry a mark in DRH20; a blank there keeps them out of both list and chart.
  filter.add("DRH20=\" \"");
  return filter.text();
}

void TFormDRRep90::print() {
  if (!allowed() || !ensureOpen(drh_, DRHTableOpen)) return;
  if (!applyFilter(drh_, filterText())) return;
  // The report groups by driver, so the rows of one driver have to arrive together.
  drh_.setOrder("DRH10");
  TDRPrt90 report(context_.dataFolder(), drh_);
  report.SubtotalsAtEnd = subtotalsAtEnd();
  report.PrintSalesByDriver(title());
}
