// The statement period dialog.
#include "customers/xSLScope01.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/xEdit.h"
#include "common/xModuleSettings.h"

// Asks for a statement period as a day, a month, a first and last day, or no limit, and passes it
// to the caller through TxSLScope01. The checked radio button is the only record of the kind:
// choose checks it and shows the matching fields, while from and to look at it to decide which
// field to read. The constructor calls choose once the buttons and fields exist, so a kind is
// checked from the start. Execute copies the results while the window still exists.
TFormSLScope01::TFormSLScope01(AppContext& context, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSLScope01"));
  setWindowTitle(QStringLiteral("범위설정"));
  const QDate today = context.now().date();
  auto field = [](const char* format, const QString& value) {
    auto* e = new TxEdit;
    e->SetTextFormat(format);
    e->SetText(value.toStdString());
    return e;
  };
  day_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.dd")));
  month_ = field("9999.99", today.toString(QStringLiteral("yyyy.MM")));
  // The 01 is literal text in the format, so on the 17th the period starts out as the 1st to the
  // 17th of this month.
  start_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.01")));
  end_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.dd")));
  auto* box = new QGroupBox(QStringLiteral("적요일자 범위지정"));
  auto* grid = new QGridLayout(box);
  kinds_ = new QButtonGroup(this);
  const char* const names[] = {"일  별", "월  별", "기간별", "전  체"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(names[i]));
    // Ids run from 1 to 4 and are cast to and from StatementKind, so the order of the names must
    // match the enum's values.
    kinds_->addButton(b, i + 1);
    grid->addWidget(b, i, 0);
  }
  grid->addWidget(day_, 0, 1);
  grid->addWidget(month_, 1, 1);
  grid->addWidget(start_, 2, 1);
  grid->addWidget(end_, 2, 2);
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { choose(StatementKind(id)); });
  auto* ok = new QPushButton(QStringLiteral("확인"));
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  all->addLayout(buttons);
  FormPositionLoad(this, "SLScope01", 330, 360);
  choose(StatementKind::Day);
  for (TxEdit* e : {day_, month_, end_, start_}) e->installEventFilter(this);
}

StatementKind TFormSLScope01::kind() const { return StatementKind(kinds_->checkedId()); }

// The fourth kind falls to the default and gives an empty text, meaning no start.
std::string TFormSLScope01::from() const {
  switch (kind()) {
    case StatementKind::Day:
      return day_->Text();
    case StatementKind::Month:
      return month_->Text();
    case StatementKind::Period:
      return start_->Text();
    default:
      return {};
  }
}

// Day and month leave this empty, so the caller needs the kind to read From correctly.
std::string TFormSLScope01::to() const {
  return kind() == StatementKind::Period ? end_->Text() : std::string();
}

// Every field's visibility is set on each call, so nothing of the previous kind stays on screen.
// The button lookup is not tested for null: k must be one of the four ids. The fourth kind hides
// all the fields and moves no focus.
void TFormSLScope01::choose(StatementKind k) {
  kinds_->button(int(k))->setChecked(true);
  day_->setVisible(k == StatementKind::Day);
  month_->setVisible(k == StatementKind::Month);
  start_->setVisible(k == StatementKind::Period);
  end_->setVisible(k == StatementKind::Period);
  if (k == StatementKind::Day) day_->setFocus();
  if (k == StatementKind::Month) month_->setFocus();
  if (k == StatementKind::Period) start_->setFocus();
}

bool TFormSLScope01::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F12) {
    accept();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // In a period, Enter goes from the first day to the last; in the other fields it confirms.
  if (watched == start_)
    end_->setFocus();
  else
    accept();
  return true;
}

void TFormSLScope01::done(int result) {
  FormPositionSave(this, "SLScope01", y(), x());
  QDialog::done(result);
}

bool TxSLScope01::Execute(QWidget* owner) {
  TFormSLScope01 window(context_, owner);
  // After cancel the caller's Kind, From and To keep their former values.
  if (window.exec() != QDialog::Accepted) return false;
  Kind = window.kind();
  From = window.from();
  To = window.to();
  return true;
}
