// The registers' order dialog.
#include "common/OrderDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "common/xModuleSettings.h"
#include "platform/table/Table.h"

// Ties radio items to a table's index orders. An item's position is also its button id and stands
// for order position + 1. Clicks and typed keys both end in ChooseItem, which sets the order on
// the opener's table; a typed choice then closes the dialog as well.
int orderItemOfKey(int key, int items) {
  constexpr std::string_view kOrderKeys = "123456789ABCDE";
  const size_t at = key > 0x7f ? std::string_view::npos : kOrderKeys.find(char(key));
  if (at == std::string_view::npos || items <= 0) return -1;
  return std::min(int(at), items - 1);
}

OrderDialog::OrderDialog(xb::Table& table, OrderDialogForm form, QWidget* parent)
    : QDialog(parent, form.toolWindow ? Qt::Tool : Qt::Dialog),
      table_(table),
      form_(std::move(form)) {
  setObjectName(QString::fromUtf8(form_.objectName));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* grid = new QGridLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (int i = 0; i < int(form_.items.size()); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(form_.items[i]));
    // Without focus the buttons cannot take arrow or space keys, so typed keys reach
    // keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupSort->addButton(b, i);
    // Fills downwards: with 5 rows a column, item 7 lands in row 2 of column 1.
    grid->addWidget(b, i % form_.rowsPerColumn, i / form_.rowsPerColumn);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &OrderDialog::ChooseItem);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  all->addWidget(ok);
  keepFormPosition(this, form_.positionKey, form_.top, form_.left);
  // An order without an item, such as 0, finds no button and leaves all unchecked.
  if (QAbstractButton* b = RadioGroupSort->button(table_.order() - 1)) b->setChecked(true);
}

void OrderDialog::ChooseItem(int index) {
  // setChecked does not emit idClicked, so this does not call ChooseItem again.
  if (QAbstractButton* b = RadioGroupSort->button(index)) b->setChecked(true);
  table_.setOrder(index + 1);
}

void OrderDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The form's rule is asked first, so a key it claims never reaches the closing keys below.
  if (const int item = form_.itemOfKey(key); item >= 0) {
    ChooseItem(item);
    accept();
    return;
  }
  if (key == Qt::Key_F12 ||
      (form_.enterCloses && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
