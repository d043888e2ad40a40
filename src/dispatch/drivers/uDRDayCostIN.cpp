// The one-trip deposit entry.
#include "dispatch/drivers/uDRDayCostIN.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/calendar/xModulePickDate.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
// Takes the deposit amount and date of one trip and saves them through the list's own cursor.
// ProposeDeposit loads the trip under drh_ into labels and boxes, the focus rules adjust amount
// and date while the user moves between them, and SaveDeposit writes them back. Continue repeats
// this cycle by moving drh_ to the next open trip, so the caller finds its cursor on another
// record afterwards. The field names here serve both to read the table and to find the labels.
const std::pair<const char*, const char*> kShownFields[] = {
    {"DRH30", "접수번호"}, {"DRH05", "출발시간"}, {"DRH13", "업 소 명"}, {"DRH06", "출 발 지"},
    {"DRH08", "도 착 지"}, {"DRH11", "운행요금"}, {"DRH10", " 드라이버"}};
}  // namespace

// Keeps references to both tables, so the caller's tables have to stay open and outlive the
// dialog; the fare rows are taken over by value.
TFormDRDayCostIN::TFormDRDayCostIN(xb::Table& closedTrips, xb::Table& drivers,
                                   std::vector<FareDeposit> fareTable, QWidget* parent)
    : PlacedDialog("DRDayCostIN", parent),
      drh_(closedTrips),
      drn_(drivers),
      fareTable_(std::move(fareTable)) {
  setObjectName(QStringLiteral("FormDRDayCostIN"));
  setWindowTitle(QStringLiteral("드라이버 입금"));
  auto* form = new QFormLayout;
  for (const auto& [field, caption] : kShownFields) {
    auto* label = new QLabel;
    labels_.emplace_back(field, label);
    form->addRow(QString::fromUtf8(caption), label);
  }
  amount_ = new TxEdit;
  amount_->setObjectName(QStringLiteral("EditAmount"));
  amount_->SetTextFormat("9,999,999");
  date_ = new TxEdit;
  date_->setObjectName(QStringLiteral("EditDate"));
  date_->SetTextFormat("9999.99.99");
  form->addRow(QStringLiteral("입 금 액"), amount_);
  form->addRow(QStringLiteral("*입 금 일"), date_);
  ok_ = new QPushButton(QStringLiteral("입금[F12]"));
  ok_->setToolTip(QStringLiteral("입금처리합니다"));
  auto* next = new QPushButton(QStringLiteral("연속[F5]"));
  next->setToolTip(QStringLiteral("현재 내용을 저장하고 다음 입금 자료를 연속으로 처리합니다."));
  cancel_ = new QPushButton(QStringLiteral("취소"));
  cancel_->setToolTip(QStringLiteral("작업을 취소합니다"));
  for (QPushButton* b : {ok_, next, cancel_}) b->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &TFormDRDayCostIN::Ok);
  connect(next, &QPushButton::clicked, this, &TFormDRDayCostIN::Continue);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(next);
  buttons->addWidget(cancel_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  loadPosition(330, 310);
  // Has to follow the layouts: the widgets are created without a parent and become children of the
  // dialog only when the layouts are attached, and findChildren would miss them before that.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TFormDRDayCostIN::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window; proposing again then would overwrite typed values.
  if (!event->spontaneous()) ProposeDeposit();
}

QString TFormDRDayCostIN::shownText(const char* field) const {
  for (const auto& [name, label] : labels_)
    if (std::string_view(name) == field) return label->text();
  return {};
}

void TFormDRDayCostIN::ProposeDeposit() {
  if (drh_.eof()) return;
  // Kept for SaveDeposit, which hands it to the save together with the boxes.
  row_ = depositRowOf(drh_);
  const int64_t fare = drh_.getInt("DRH11");
  for (const auto& [field, label] : labels_)
    label->setText(std::string_view(field) == "DRH11"
                       ? cp949::toQString(AmountFormat("9,999,999", double(fare)))
                       : cp949::toQString(TrimStr(drh_.getString(field))));
  DepositTerms terms;
  terms.type = DepositType;
  terms.percent = DepositValue;
  terms.fareTable = fareTable_;
  drn_.setOrder("DRN03");
  // A trip without a driver name, or with a name not found, leaves driverPercent at its initial
  // value.
  if (!TrimStr(drh_.getString("DRH10")).empty() &&
      drn_.seek(drh_.getString("DRH10"), false).isOk() && drn_.found())
    terms.driverPercent = drn_.getInt("DRN40");
  const std::optional<int64_t> proposal = proposeDeposit(terms, fare);
  const int64_t stored = drh_.getInt("DRH14");
  // A stored amount wins over the rule. Stored 5000 shows 5000; stored 0 with a proposal of 3000
  // shows 3000; stored 0 without a proposal shows 0.
  amount_->SetText(std::to_string(stored == 0 && proposal ? *proposal : stored));
  date_->SetText(drh_.getString("DRH16"));
  amount_->setFocus();
  amount_->selectAll();
}

void TFormDRDayCostIN::LeaveAmount() {
  if (AmountInThousands)
    amount_->SetText(std::to_string(applyThousands(StrToInt64Loose(amount_->Text()))));
}

void TFormDRDayCostIN::EnterDate() {
  // Amounts of 0 or 1 count as no deposit: the date is emptied and the focus skips to OK. From 2
  // upwards a blank date becomes DepositDate, while a date already there is kept.
  if (StrToInt64Loose(amount_->Text()) < 2) {
    date_->SetText("");
    ok_->setFocus();
  } else if (IsBlankDate(date_->Text())) {
    date_->SetText(DepositDate);
  }
}

bool TFormDRDayCostIN::SaveDeposit() {
  const xb::Status s = saveDeposit(drh_, row_, StrToInt64Loose(amount_->Text()), date_->StoredText());
  // Sounds after a refused save as well as a successful one.
  QApplication::beep();
  if (!s) ShowError(s.message());
  return s.isOk();
}

void TFormDRDayCostIN::Ok() {
  if (SaveDeposit()) accept();
}

void TFormDRDayCostIN::Continue() {
  if (!SaveDeposit()) return;
  // Moves the lent cursor. When no open trip remains, the dialog stays up and Cancel gets the
  // focus, so the user can close it.
  if (nextOpenDeposit(drh_)) {
    ProposeDeposit();
    return;
  }
  ShowInfo(QStringLiteral("더이상 입금처리할 자료가 없습니다."));
  cancel_->setFocus();
}

bool TFormDRDayCostIN::eventFilter(QObject* watched, QEvent* event) {
  // The focus events are not consumed: false is returned further down, so the box still handles
  // them itself.
  if (watched == amount_ && event->type() == QEvent::FocusOut) LeaveAmount();
  if (watched == date_ && event->type() == QEvent::FocusIn) EnterDate();
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Enter is swallowed only when the date picker took it; otherwise it goes on to the box.
  if (watched == date_ && (key == Qt::Key_Return || key == Qt::Key_Enter) && PickDateIfBlank(date_))
    return true;
  if (key == Qt::Key_F12) {
    Ok();
    return true;
  }
  if (key == Qt::Key_F5) {
    Continue();
    return true;
  }
  return false;
}
