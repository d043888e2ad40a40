// The customer sort order dialog.
#include "customers/card/uDRGuestSort.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "customers/card/PerformanceRefresh.h"
#include "data/tables/CustomerTables.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// Sets the order of the caller's cursor as soon as an item is picked, and for two of the items
// brings the stored figures up to date on OK. Item numbers count from 0 and table orders from 1,
// so key "7" is item 6 and order 7. A click only calls ChooseItem() and waits for OK, while a code
// key runs ChooseItem() and Confirm() in one go.
const char* const kOrders[] = {"1.고객성명순",
                               "2.차량번호순",
                               "3.고객분류순",
                               "4.고객번호순",
                               "5.등록일자순",
                               "6.우편번호순",
                               "7.실적횟수순(시간소요)",
                               "8.실적금액순(시간소요)",
                               "9.회원번호순",
                               "A.출발지순",
                               "B.도착지순"};
// Positions in kOrders; a change to that list must take these two, itemOfKey() and the table's
// orders along.
constexpr int kCountItem = 6;
constexpr int kAmountItem = 7;

// The item of a code character "1".."9", "A", "B"; -1 for any other key.
int itemOfKey(int key) {
  if (key >= Qt::Key_1 && key <= Qt::Key_9) return key - Qt::Key_1;
  if (key == Qt::Key_A) return 9;
  if (key == Qt::Key_B) return 10;
  return -1;
}

}  // namespace

TFormDRGuestSort::TFormDRGuestSort(AppContext& context, xb::Table& customerTable, QWidget* parent)
    : PlacedDialog("DRGuestSort", parent), context_(context), customers_(customerTable) {
  setObjectName(QStringLiteral("FormDRGuestSort"));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* grid = new QGridLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (int i = 0; i < int(std::size(kOrders)); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kOrders[i]));
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupSort->addButton(b, i);
    // Fills six rows downwards before the next column: item 7 lands in row 1, column 1.
    grid->addWidget(b, i % 6, i / 6);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &TFormDRGuestSort::ChooseItem);
  gauge_ = new QProgressBar;
  BitBtnOK = new QPushButton(QStringLiteral("확인"));
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnOK->setDefault(true);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormDRGuestSort::Confirm);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  all->addWidget(gauge_);
  all->addWidget(BitBtnOK);
  loadPosition(290, 360);
  // An order without an item, such as 0, finds no button and leaves all of them unchecked.
  if (QAbstractButton* b = RadioGroupSort->button(customers_.order() - 1)) b->setChecked(true);
}

void TFormDRGuestSort::ChooseItem(int index) {
  if (QAbstractButton* b = RadioGroupSort->button(index)) b->setChecked(true);
  customers_.setOrder(index + 1);
}

void TFormDRGuestSort::Confirm() {
  const int item = RadioGroupSort->checkedId();
  if (item != kCountItem && item != kAmountItem) {
    gauge_->setRange(0, 1);
    gauge_->setValue(1);
    accept();
    return;
  }
  // On no, the dialog still closes with the order already set, which then sorts by the figures as
  // stored.
  if (!AskYesNo(QStringLiteral("자료량에 따라 처리시간이 오래 걸릴수도 있습니다.\r\r그래도 "
                               "정렬하시겠습니까?"))) {
    accept();
    return;
  }
  xb::Table drs;
  xb::Status s = DRSTableOpen(drs, context_.dataFolder());
  const uint32_t recNo = customers_.recNo();
  if (s) {
    gauge_->setRange(0, int(customers_.recCount()) + 30);
    gauge_->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s = refreshPerformance(customers_, drs,
                           item == kCountItem ? Performance::Count : Performance::Amount,
                           [this] { gauge_->setValue(gauge_->value() + 1); });
    QApplication::restoreOverrideCursor();
  }
  // Set again so that the order holds whatever the refresh left on the cursor. Success then goes
  // to the first customer; a failure returns to the former one, and that move's own status is
  // dropped so that s keeps the first error for the message.
  customers_.setOrder(item + 1);
  if (s)
    s = customers_.goTop();
  else
    (void)customers_.goTo(recNo);
  gauge_->setValue(gauge_->maximum());
  if (!s) ShowError(s.message());
  accept();
}

void TFormDRGuestSort::keyPressEvent(QKeyEvent* event) {
  const int item = itemOfKey(event->key());
  if (item >= 0) {
    ChooseItem(item);
    Confirm();
    return;
  }
  // Other keys go to QDialog, where Enter presses the default button and Escape closes.
  if (!runKeyAction({{Qt::Key_F12, [this] { Confirm(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
