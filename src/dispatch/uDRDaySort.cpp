// The reception list's order dialog.
#include "dispatch/uDRDaySort.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/xModuleSettings.h"

namespace {
// Lets the operator pick the order of the reception list by mouse or number key. Both ways end in
// choose(), which sets the order on the caller's cursor at once, so closing has nothing left to
// apply. The constructor reads the cursor's present order to check the matching button, and the
// window's position is loaded there and saved in done().
const char* const kSortPositionKey = "DRDaySort";
// Choice i stands for tag i + 2 of the reception table: DRD04, DRD10,
// DRD30, DRD0407.
const int kFirstTag = 2;
}  // namespace

TFormDRDaySort::TFormDRDaySort(xb::Table& receptions, QWidget* parent)
    : QDialog(parent), drd_(receptions) {
  setWindowTitle(QStringLiteral("접수자료 정렬순서"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  choices_ = new QButtonGroup(this);
  const char* const captions[] = {" 1.접수일자순", " 2.드라이버/일자순", " 3.접수번호순",
                                  " 4.예약시간순"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(captions[i]));
    choices_->addButton(radio, i);
    layout->addWidget(radio);
  }
  // An order outside tags 2 to 5 matches no button, and the dialog then opens with none checked.
  if (QAbstractButton* current = choices_->button(drd_.order() - kFirstTag))
    current->setChecked(true);
  // idClicked() comes from clicks, not from setChecked(), so checking a button in code does not
  // set the order again.
  connect(choices_, &QButtonGroup::idClicked, this, &TFormDRDaySort::choose);
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
  FormPositionLoad(this, kSortPositionKey, 290, 360);
}

void TFormDRDaySort::choose(int choice) {
  // The third choice has id 2 and sets tag 4.
  drd_.setOrder(choice + kFirstTag);
  // Needed for the number keys; a clicked button is checked already.
  if (QAbstractButton* b = choices_->button(choice)) b->setChecked(true);
}

void TFormDRDaySort::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The key codes of the digits follow one another, so the difference is the choice: "1" gives 0
  // and "4" gives 3.
  if (key >= Qt::Key_1 && key <= Qt::Key_4) {
    choose(key - Qt::Key_1);
    accept();
    return;
  }
  if (key == Qt::Key_F12) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormDRDaySort::done(int result) {
  FormPositionSave(this, kSortPositionKey, y(), x());
  QDialog::done(result);
}
