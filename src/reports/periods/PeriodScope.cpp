// The period reports' scope box.
#include "reports/periods/PeriodScope.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include "common/edit/xEdit.h"

// Builds four date fields and three radio buttons whose group ids are the Scope values, so the
// checked id is itself the answer of scope(). All four fields are filled from one date and keep
// their text while hidden; choose() changes only which are visible, and dates() returns all four
// whatever the scope. The closing choose(Day) needs the buttons and fields to exist already. Key
// releases in the fields pass through eventFilter(), which moves the focus on or calls leave_.
PeriodScope::PeriodScope(const QDate& today, std::function<void()> leave, QWidget* parent)
    : QGroupBox(QStringLiteral("기간 선택"), parent), leave_(std::move(leave)) {
  const reports::ScopeDates defaults = reports::defaultScopeDates(today);
  auto field = [this](const char* name, const char* format, const std::string& value) {
    auto* e = new TxEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->SetTextFormat(format);
    e->SetText(value);
    e->installEventFilter(this);
    return e;
  };
  day_ = field("MaskEdit1_FDATE", "9999.99.99", defaults.day);
  month_ = field("MaskEdit2_FDATE", "9999.99", defaults.month);
  from_ = field("MaskEdit3_FDATE", "9999.99.99", defaults.from);
  to_ = field("MaskEdit3_TDATE", "9999.99.99", defaults.to);
  auto* grid = new QGridLayout(this);
  choices_ = new QButtonGroup(this);
  const char* const names[] = {"일  별", "월  별", "기간별"};
  // The ids 0, 1 and 2 must follow the order of Scope (Day, Month, Period), since scope() and the
  // click handler cast them directly.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(names[i]));
    b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    choices_->addButton(b, i);
    grid->addWidget(b, i, 0);
  }
  grid->addWidget(day_, 0, 1);
  grid->addWidget(month_, 1, 1);
  grid->addWidget(from_, 2, 1);
  grid->addWidget(to_, 2, 2);
  connect(choices_, &QButtonGroup::idClicked, this, [this](int id) { choose(reports::Scope(id)); });
  choose(reports::Scope::Day);
}

reports::Scope PeriodScope::scope() const { return reports::Scope(choices_->checkedId()); }

reports::ScopeDates PeriodScope::dates() const {
  return {day_->Text(), month_->Text(), from_->Text(), to_->Text()};
}

void PeriodScope::choose(reports::Scope s) {
  // setChecked() does not emit idClicked, so choosing from code does not call choose() a second
  // time.
  choices_->button(int(s))->setChecked(true);
  day_->setVisible(s == reports::Scope::Day);
  month_->setVisible(s == reports::Scope::Month);
  from_->setVisible(s == reports::Scope::Period);
  to_->setVisible(s == reports::Scope::Period);
  TxEdit* first = s == reports::Scope::Day ? day_ : s == reports::Scope::Month ? month_ : from_;
  first->setFocus();
}

bool PeriodScope::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; other keys go on to
  // the field.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (watched == from_)
    to_->setFocus();
  else if (leave_)
    leave_();
  return true;
}
