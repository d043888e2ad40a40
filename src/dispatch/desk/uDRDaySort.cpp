// The reception list's order dialog.
#include "dispatch/desk/uDRDaySort.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/xModuleSettings.h"

// Choice i stands for tag i + 2 of the reception table: DRD04, DRD10,
// DRD30, DRD0407.
TFormDRDaySort::TFormDRDaySort(xb::Table& receptions, QWidget* parent)
    : TFormDRDaySort(receptions, QStringLiteral("접수자료 정렬순서"),
                     {QStringLiteral(" 1.접수일자순"), QStringLiteral(" 2.드라이버/일자순"),
                      QStringLiteral(" 3.접수번호순"), QStringLiteral(" 4.예약시간순")},
                     2, "DRDaySort", parent) {}

// Builds one radio per caption, with ids from 0, so the captions must follow the table's tag order
// from firstTag on without gaps.
TFormDRDaySort::TFormDRDaySort(xb::Table& table, const QString& title,
                               const std::vector<QString>& captions, int firstTag,
                               const char* positionKey, QWidget* parent)
    : PlacedDialog(positionKey, parent), drd_(table), firstTag_(firstTag) {
  setWindowTitle(title);
  setWindowFlags(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  choices_ = new QButtonGroup(this);
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* radio = new QRadioButton(captions[i]);
    choices_->addButton(radio, int(i));
    layout->addWidget(radio);
  }
  // With firstTag 2, a cursor on order 3 checks choice 1. An order outside the list finds no
  // button, and none is checked.
  if (QAbstractButton* current = choices_->button(drd_.order() - firstTag_))
    current->setChecked(true);
  connect(choices_, &QButtonGroup::idClicked, this, &TFormDRDaySort::choose);
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
  loadPosition(290, 360);
}

// Shared by clicks and digit keys. A key press has not checked the radio yet, so that is done
// here; setChecked() does not emit idClicked, so choose() is not entered again.
void TFormDRDaySort::choose(int choice) {
  drd_.setOrder(choice + firstTag_);
  if (QAbstractButton* b = choices_->button(choice)) b->setChecked(true);
}

void TFormDRDaySort::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The range follows the number of choices: with four, keys 1 to 4 count, and 3 gives choice 2,
  // which is tag 4 when firstTag is 2.
  if (key >= Qt::Key_1 && key < Qt::Key_1 + choices_->buttons().size()) {
    choose(key - Qt::Key_1);
    accept();
    return;
  }
  // Only closes, since the order was already set on the cursor when it was clicked.
  if (key == Qt::Key_F12) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
