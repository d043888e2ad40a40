// The desk's period report dialog.
#include "reports/trips/uDRRep81.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "reports/trips/uDRPrt81.h"

// Offers a print by driver, a daily chart and text messages, all drawn from the caller's reception
// table. print and sendMessages set a filter on that shared table, let another object use it, and
// clear the filter afterwards. The constructor puts the table in DRD10 order, which the print by
// driver needs.
TFormDRRep81::TFormDRRep81(AppContext& context, xb::Table& receptions, std::string messageTag,
                           PasswordCheck adminPassword, DriverPicker pickDriver,
                           SmsSenderLink sendSms, QWidget* parent)
    : TripConditionsDialog(context, QStringLiteral("기간별 운행자료 관리(드라이버/업소/고객)"),
                           QStringLiteral("FormDRRep81"), std::move(adminPassword),
                           std::move(pickDriver), parent),
      receptions_(receptions),
      messageTag_(std::move(messageTag)),
      sendSms_(std::move(sendSms)) {
  auto* all = new QRadioButton(QStringLiteral("전체자료"));
  all->setObjectName(QStringLiteral("RadioButtonALL"));
  all->setChecked(true);
  RadioButtonNew = new QRadioButton(QStringLiteral("신규고객"));
  RadioButtonNew->setObjectName(QStringLiteral("RadioButtonNew"));
  addCondition(QStringLiteral("고객구분"), inRow({all, RadioButtonNew}));
  addTripConditions();
  auto* sms = new QPushButton(QStringLiteral("기간별 접수고객 문자메세지 전송[F10]"));
  sms->setObjectName(QStringLiteral("SpeedButtonSMS"));
  // The greyed button does not stop F10, so sendMessages tests sendSms_ again.
  sms->setEnabled(static_cast<bool>(sendSms_));
  connect(sms, &QPushButton::clicked, this, &TFormDRRep81::sendMessages);
  auto* chart = new QPushButton(QStringLiteral("접수 현황[F11]"));
  chart->setObjectName(QStringLiteral("F11"));
  connect(chart, &QPushButton::clicked, this, &TFormDRRep81::showChart);
  // Push buttons in a dialog are auto-default in Qt, so Enter in a field could otherwise press one
  // of these.
  for (QPushButton* b : {sms, chart}) b->setAutoDefault(false);
  addCondition(QString(), inRow({sms, chart}));
  receptions_.setOrder("DRD10");
  (void)receptions_.goBottom();
}

std::string TFormDRRep81::title() const {
  return reports::scopeTitle(cp949::fromUtf8Lossy("기간별 운행현황"), scopeBox()->scope(),
                             scopeBox()->dates());
}

std::string TFormDRRep81::filterText() const {
  reports::ConditionText filter;
  if (RadioButtonNew->isChecked()) filter.add("EMPTY(DRD01)");
  filter.add(reports::scopeCondition("DRD04", scopeBox()->scope(), scopeBox()->dates()));
  appendConditions(filter, "DRD");
  // Keeps rows whose DRD20 is blank; in the closed trips, field 20 is what marks a cancelled row.
  filter.add("DRD20=\" \"");
  return filter.text();
}

void TFormDRRep81::print() {
  if (!allowed()) return;
  if (!applyFilter(receptions_, filterText())) return;
  TDRPrt81 report(context_.dataFolder(), receptions_);
  report.SubtotalsAtEnd = subtotalsAtEnd();
  // The result is not looked at, because the filter has to be cleared whether or not anything was
  // printed.
  report.PrintReceptionsByDriver(title());
  (void)receptions_.setFilter({});  // clearing cannot be refused
}

void TFormDRRep81::showChart() {
  if (!askPassword()) return;
  // No filter is set here; its text is handed on with the table.
  showDailyChart(receptions_, "DRD", filterText(), title(), driver(), "DRD10");
}

void TFormDRRep81::sendMessages() {
  // The sender is tested first, so nobody is asked for a password when nothing can be sent.
  if (!sendSms_ || !askPassword()) return;
  // The callers of the period, whoever drove them.
  reports::ConditionText filter("DRD20=\" \"");
  // appendConditions is not called here, so the conditions it adds narrow the print but not the
  // messages.
  if (RadioButtonNew->isChecked()) filter.add("EMPTY(DRD01)");
  filter.add(reports::scopeCondition("DRD04", scopeBox()->scope(), scopeBox()->dates()));
  if (!applyFilter(receptions_, filter.text())) return;
  // An empty period ends in a notice, yet still runs on to the clearing of the filter.
  if (receptions_.keyCount() == 0) {
    ShowInfo(QStringLiteral("기간별 해당 자료가 없습니다. 확인 요망"));
  } else {
    (void)receptions_.goTop();
    SmsSendRequest request;
    request.window = SmsSendRequest::Window::SecondService;
    // The request points at the filtered table itself, not at a copy of its rows, so the filter
    // must stay until the sender returns.
    request.dataSet = &receptions_;
    request.callbackNumber = "01";
    request.initialMessage = "[" + messageTag_ + "]" + cp949::fromUtf8Lossy(" 메세지를 적으세요.");
    request.nameField = "DRD02";
    request.phoneField = "DRD12";
    sendSms_(this, request);
  }
  (void)receptions_.setFilter({});  // clearing cannot be refused
}

void TFormDRRep81::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    showChart();
    // F11 and F10 end here; other keys go on to the base dialog.
    return;
  }
  if (event->key() == Qt::Key_F10) {
    sendMessages();
    return;
  }
  PeriodReportDialog::keyReleaseEvent(event);
}
