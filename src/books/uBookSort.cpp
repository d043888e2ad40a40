// The books' order dialog.
#include "books/uBookSort.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/BookFind.h"
#include "common/xModuleSettings.h"

// Offers a table's sort orders as radio buttons and applies the choice straight to the caller's
// cursor. Button ids count from 0 and orders from 1, and the constructor and ChooseItem convert
// between them. Clicks arrive through idClicked and typed keys through keyPressEvent, both ending
// in ChooseItem; done saves the position on closing.
BookSortForm coinSortForm() { return {"CoinSort", 300, 450, {"적요일자순", "적요순"}}; }

BookSortForm bankSortForm() {
  return {"BankSort", 280, 450, {"1.적요일자순", "2.적요순", "3.거래은행순"}};
}

BookSortForm lentSortForm() { return {"LentSort", 350, 420, {"적요일자순", "거래은행순"}}; }

BookSortForm cardSortForm() { return {"CardSort", 300, 450, {"1.적요일자순", "2.거래카드순"}}; }

TFormBookSort::TFormBookSort(xb::Table& book, BookSortForm form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), book_(book), form_(std::move(form)) {
  setObjectName(QStringLiteral("FormBookSort"));
  setWindowTitle(QStringLiteral("정렬순서"));
  auto* box = new QGroupBox(QStringLiteral("정렬순서"));
  auto* column = new QVBoxLayout(box);
  RadioGroupSort = new QButtonGroup(this);
  for (size_t i = 0; i < form_.items.size(); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(form_.items[i]));
    // Clicking a button does not take the keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupSort->addButton(b, int(i));
    column->addWidget(b);
  }
  connect(RadioGroupSort, &QButtonGroup::idClicked, this, &TFormBookSort::ChooseItem);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(ok);
  FormPositionLoad(this, form_.positionKey, form_.top, form_.left);
  // Order 3 checks button 2; an order without a button, such as 0, checks none. setChecked() does
  // not emit idClicked, so opening the dialog sets no order.
  if (QAbstractButton* b = RadioGroupSort->button(book_.order() - 1)) b->setChecked(true);
}

void TFormBookSort::ChooseItem(int item) {
  // A click has already checked the button; a typed key has not.
  if (QAbstractButton* b = RadioGroupSort->button(item)) b->setChecked(true);
  book_.setOrder(item + 1);
}

void TFormBookSort::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text().toUpper();
  // Anything but a single Latin-1 character becomes 0.
  const char key = typed.size() == 1 ? typed.at(0).toLatin1() : 0;
  if (event->key() == Qt::Key_F12) {
    accept();
  } else if (books::orderKeyCloses(key)) {
    const int item = books::orderKeyItem(key, int(form_.items.size()));
    // A closing key with no item of its own leaves the order alone, yet still closes.
    if (item >= 0) ChooseItem(item);
    accept();
  } else {
    QDialog::keyPressEvent(event);
  }
}

void TFormBookSort::done(int result) {
  // Top goes before left, as in FormPositionLoad. The order is not restored here, so one set by a
  // click stays even after a reject.
  FormPositionSave(this, form_.positionKey, y(), x());
  QDialog::done(result);
}
