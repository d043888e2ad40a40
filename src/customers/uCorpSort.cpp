// The partner-shop sort order dialog.
#include "customers/uCorpSort.h"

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

// Offers the eight sort orders of a shop cursor as radio buttons and applies the choice to the
// opener's cursor directly. A click goes through ChooseItem() and leaves the dialog open, while a
// matching key calls ChooseItem() and then accepts. Item indexes start at 0 and table orders at 1,
// so captions must stand in the sequence of the table's orders.
const char* const kShopOrders[] = {"1.업체명순",     "2.고객분류순", "3.관리번호순",
                                   "4.구분코드순",   "5.구분일자순", "6.D.M 우편순",
                                   "7.사업부주소순", "8.본사주소순"};
// Follows the array: 8 captions give 7.
constexpr int kLastShopOrder = int(std::size(kShopOrders)) - 1;

// The item a key chooses: "1".."8" theirs, "9" and "A".."E" the last one;
// -1 for any other key.
int shopSortItemOfKey(int key) {
  if (key >= Qt::Key_1 && key <= Qt::Key_8) return key - Qt::Key_1;
  if (key == Qt::Key_9 || (key >= Qt::Key_A && key <= Qt::Key_E)) return kLastShopOrder;
  return -1;
}

}  // namespace

TFormCorpSort::TFormCorpSort(xb::Table& shopTable, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), shops_(shopTable) {
  setObjectName(QStringLiteral("FormCorpSort"));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* grid = new QGridLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (int i = 0; i <= kLastShopOrder; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kShopOrders[i]));
    // Without focus on the radio buttons, the keys reach keyPressEvent() instead of moving the
    // selection.
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupSort->addButton(b, i);
    // Fills downwards, four to a column: item 5 goes to row 1, column 1.
    grid->addWidget(b, i % 4, i / 4);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &TFormCorpSort::ChooseItem);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  all->addWidget(ok);
  FormPositionLoad(this, "SLCorpSort", 320, 370);
  // Order 3 checks button 2; an order with no button leaves all unchecked.
  if (QAbstractButton* b = RadioGroupSort->button(shops_.order() - 1)) b->setChecked(true);
}

void TFormCorpSort::ChooseItem(int index) {
  // Needed for the key path, where no click has checked the button. setChecked() does not raise
  // idClicked, so this does not call itself again.
  if (QAbstractButton* b = RadioGroupSort->button(index)) b->setChecked(true);
  shops_.setOrder(index + 1);
}

void TFormCorpSort::keyPressEvent(QKeyEvent* event) {
  if (const int item = shopSortItemOfKey(event->key()); item >= 0) {
    ChooseItem(item);
    accept();
    return;
  }
  if (event->key() == Qt::Key_F12) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormCorpSort::done(int result) {
  FormPositionSave(this, "SLCorpSort", y(), x());
  QDialog::done(result);
}
