// The statistics order dialog.
#include "customers/uDRSSort.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/xModuleSettings.h"
#include "platform/table/Table.h"

namespace {

// Lets the user pick one of nine index orders for the caller's cursor. A label's position ties
// everything together: index i is the button id, digit key i + 1 and order i + 1. Clicks and
// digits both go through ChooseItem, which changes the cursor at once, so closing by cancel does
// not bring the former order back.
const char* const kStatsOrders[] = {"1.고객성명순", "2.고객정보순", "3.고객분류순",
                                    "4.고객번호순", "5.추천번호순", "6.전체실적순",
                                    "7.최근거래순", "8.거래횟수순", "9.거래금액순"};
constexpr int kStatsOrderCount = int(std::size(kStatsOrders));

}  // namespace

TFormDRSSort::TFormDRSSort(xb::Table& statsTable, QWidget* parent)
    : QDialog(parent), stats_(statsTable) {
  setObjectName(QStringLiteral("FormDRSSort"));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* grid = new QGridLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (int i = 0; i < kStatsOrderCount; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kStatsOrders[i]));
    RadioGroupSort->addButton(b, i);
    // Five rows to a column: index 7 lands in row 2 of the second column.
    grid->addWidget(b, i % 5, i / 5);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &TFormDRSSort::ChooseItem);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  all->addWidget(ok);
  FormPositionLoad(this, "DRSSort", 290, 360);
  // An order without a button, such as 0, leaves all choices unchecked.
  if (QAbstractButton* b = RadioGroupSort->button(stats_.order() - 1)) b->setChecked(true);
}

void TFormDRSSort::ChooseItem(int index) {
  if (QAbstractButton* b = RadioGroupSort->button(index)) b->setChecked(true);
  stats_.setOrder(index + 1);
}

void TFormDRSSort::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // With nine choices this covers exactly the keys 1 to 9; key 3 gives index 2 and so order 3,
  // then closes the dialog.
  if (key >= Qt::Key_1 && key < Qt::Key_1 + kStatsOrderCount) {
    ChooseItem(key - Qt::Key_1);
    accept();
    return;
  }
  if (key == Qt::Key_F12) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormDRSSort::done(int result) {
  FormPositionSave(this, "DRSSort", y(), x());
  QDialog::done(result);
}
