// The sales-by-driver dialog.
#include "reports/uDRRep90.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/xEdit.h"
#include "customers/uDRGuestSeek.h"
#include "data/TripTables.h"
#include "platform/CodePage.h"
#include "reports/uDRPrt81.h"

// Collects a driver, shop, customer, departure and time range and turns them into one filter on
// the closed trips. The choose methods keep the value to match in a member and put readable text
// in the edit, and filterText() reads the members, not those edits. The printed list and the F11
// chart share filterText(), title() and drh_. They differ in the password: the chart needs it each
// time, the print only for a selection without driver, shop or customer.
TFormDRRep90::TFormDRRep90(AppContext& context, PasswordCheck adminPassword,
                           DriverPicker pickDriver, QWidget* parent)
    : PeriodReportDialog(context, QStringLiteral("기간별 매출현황(드라이버/업소/고객)"),
                         QStringLiteral("FormDRRep90"), parent),
      adminPassword_(std::move(adminPassword)) {
  std::function<void()> pick;
  if (pickDriver) {
    pick = [this, pickDriver] {
      // The old choice is dropped before the picker opens, so cancelling it leaves all drivers
      // selected.
      chooseDriver({});
      if (auto name = pickDriver(this)) chooseDriver(*name);
    };
  }
  xEditName = addChoice(QStringLiteral("드라이버"), QStringLiteral("xEditName"), std::move(pick),
                        [this] { chooseDriver({}); });
  xEditCorp = addShopChoice(
      [this](const std::string& number, const std::string& name) { chooseShop(number, name); });
  xEditGuest = addChoice(
      QStringLiteral("고  객"), QStringLiteral("xEditGuest"),
      [this] {
        // As with the driver, a cancelled search ends with no customer chosen.
        chooseCustomer({});
        TFormDRGuestSeek search(context_, this);
        if (search.exec() == QDialog::Accepted) chooseCustomer(search.SelectedNumber);
      },
      [this] { chooseCustomer({}); });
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
  // The range can be edited only while the box is checked, which is also the only time the filter
  // uses it.
  connect(CheckBoxTime, &QCheckBox::toggled, this, [this](bool on) {
    timeFrom_->setEnabled(on);
    timeTo_->setEnabled(on);
  });
  addCondition(QString(), inRow({CheckBoxTime, timeFrom_, timeTo_}));
  auto* chart = new QPushButton(QStringLiteral("F11"));
  chart->setObjectName(QStringLiteral("F11"));
  chart->setToolTip(QStringLiteral("자료를 그래프로 볼수 있습니다."));
  // Keeps Enter in a condition field from pressing this button, as a QDialog would let an
  // auto-default one do.
  chart->setAutoDefault(false);
  connect(chart, &QPushButton::clicked, this, &TFormDRRep90::showChart);
  addCondition(QString(), chart);
}

void TFormDRRep90::keyReleaseEvent(QKeyEvent* event) {
  // F11 ends here; other keys go on to the base dialog.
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
  // An unset check counts as a refusal, so without one the chart does not open.
  if (!(adminPassword_ && adminPassword_())) return;
  if (!ensureOpen(drh_, DRHTableOpen)) return;
  showDailyChart(drh_, "DRH", filterText(), title(), driver_, "DRH10");
}

void TFormDRRep90::chooseDriver(const std::string& name) {
  driver_ = reports::trimRight(name);
  xEditName->setText(cp949::toQString(driver_));
}

void TFormDRRep90::chooseShop(const std::string& number, const std::string& name) {
  // The number stays exactly as given because the filter compares it over the field's 10
  // characters; only the displayed name is trimmed.
  shopNumber_ = number;
  xEditCorp->setText(cp949::toQString(reports::trimRight(name)));
}

void TFormDRRep90::chooseCustomer(const std::string& number) {
  customer_ = number;
  std::string shown = reports::trimRight(number);
  // Leading blanks are cut for display only: "      1234" shows as "1234", while customer_ keeps
  // the padded form for the filter. A blank number finds no such position and shows as empty.
  shown.erase(0, shown.find_first_not_of(' ') == std::string::npos ? shown.size()
                                                                   : shown.find_first_not_of(' '));
  xEditGuest->setText(cp949::toQString(shown));
}

std::string TFormDRRep90::filterText() const {
  reports::ConditionText filter(
      reports::scopeCondition("DRH04", scopeBox()->scope(), scopeBox()->dates()));
  // A driver is matched by the whole stored name: "KIM" is not "KIMS".
  if (!driver_.empty()) filter.whole("DRH10", driver_, 10);
  // Blank shop and customer numbers add no condition, so the clear actions widen the selection
  // again.
  if (!reports::isBlank(shopNumber_)) filter.whole("DRH13C", shopNumber_, 10);
  if (!reports::isBlank(customer_)) filter.whole("DRH01", customer_, 10);
  const std::string departure = reports::trimRight(xEdit06->Text());
  if (!departure.empty()) filter.startsWith("DRH06", departure);
  if (CheckBoxTime->isChecked()) filter.between("DRH15", timeFrom_->Text(), timeTo_->Text());
  // Added whatever was chosen: only trips without a cancellation mark are sold trips here.
  filter.add("DRH20=\" \"");
  return filter.text();
}

void TFormDRRep90::print() {
  // The password is asked only when all three are blank; a departure or time range alone does not
  // spare it. The check stands last so that && skips the question once one of them is chosen.
  if (driver_.empty() && reports::isBlank(shopNumber_) && reports::isBlank(customer_) &&
      !(adminPassword_ && adminPassword_()))
    return;
  if (!ensureOpen(drh_, DRHTableOpen)) return;
  if (!applyFilter(drh_, filterText())) return;
  // Grouping by driver needs the rows in driver order.
  drh_.setOrder("DRH10");
  TDRPrt90 report(context_.dataFolder(), drh_);
  // Choosing a driver or a shop turns the subtotals at the end off; choosing only a customer
  // leaves them on.
  report.SubtotalsAtEnd = driver_.empty() && reports::isBlank(shopNumber_);
  report.PrintSalesByDriver(title());
}
