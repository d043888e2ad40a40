// The driver order dialog.
#include "dispatch/uDRDriverSort.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/xModuleSettings.h"
#include "platform/table/Table.h"

namespace {

// Lets the operator pick the order of the driver list by mouse or key. A key is first turned into
// an entry number; clicks and keys then meet in ChooseItem(), which sets the order on the caller's
// cursor at once. A key choice also closes the dialog, while a click leaves it open. Entry numbers
// start at 0 and the table's orders at 1, so the constructor and ChooseItem() convert between
// them.
const char* const kDriverOrders[] = {"1.관리번호순", "2.등록일자순", "3.성명순"};
// Follows the caption list, so an entry added there also gets its button and widens the range of
// keys.
constexpr int kLastDriverOrder = int(std::size(kDriverOrders)) - 1;
constexpr std::string_view kOrderKeys = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The entry a key chooses by its position in kOrderKeys, up to "E"; -1
// for any other key.
int driverSortItemOfKey(int key) {
  // The cast keeps the low byte alone, so F2 (0x01000031) would be found as "1"; the test for
  // codes above 0x7f turns such keys away. "F", at position 14, lies behind "E" at 13 and is
  // refused as well.
  const size_t at = kOrderKeys.find(char(key));
  if (key > 0x7f || at == std::string_view::npos || at > kOrderKeys.find('E')) return -1;
  // Keys past the last entry choose the last one: "3", "7" and "E" all give 2.
  return std::min(int(at), kLastDriverOrder);
}

}  // namespace

TFormDRDriverSort::TFormDRDriverSort(xb::Table& drivers, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), drivers_(drivers) {
  setObjectName(QStringLiteral("FormDRDriverSort"));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* list = new QVBoxLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (int i = 0; i <= kLastDriverOrder; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kDriverOrders[i]));
    // Keeps the keyboard focus off the radio buttons, so they do not take the keys meant for
    // keyPressEvent().
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupSort->addButton(b, i);
    list->addWidget(b);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &TFormDRDriverSort::ChooseItem);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  all->addWidget(ok);
  FormPositionLoad(this, "DRDriverSort", 300, 460);
  // Order 0 gives -1, which no button has, so none is checked then.
  if (QAbstractButton* b = RadioGroupSort->button(drivers_.order() - 1)) b->setChecked(true);
}

void TFormDRDriverSort::ChooseItem(int index) {
  // A key press does not check the button by itself; after a click this changes nothing.
  if (QAbstractButton* b = RadioGroupSort->button(index)) b->setChecked(true);
  drivers_.setOrder(index + 1);
}

void TFormDRDriverSort::keyPressEvent(QKeyEvent* event) {
  if (const int item = driverSortItemOfKey(event->key()); item >= 0) {
    ChooseItem(item);
    accept();
    return;
  }
  // Return and Enter accept the order as it stands, as F12 does.
  if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormDRDriverSort::done(int result) {
  FormPositionSave(this, "DRDriverSort", y(), x());
  QDialog::done(result);
}
