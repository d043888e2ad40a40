// The day / month / period choice of the range dialogs.
#include "customers/ranges/RangeKindBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "common/edit/xEdit.h"

// Offers a day, a month, a period and optionally every date, and hands the choice back as a kind
// with text dates. The button ids are the RangeKind numbers, so kind() and choose() only cast
// between them. All four fields exist throughout and keep their text while hidden. The constructor
// calls choose last, because it needs the buttons and fields in place and leaves one button
// checked for kind().
RangeKindBox::RangeKindBox(const QString& caption, const QDate& today, const char* allCaption,
                           QWidget* parent)
    : QGroupBox(caption, parent) {
  auto field = [](const char* format, const QString& value) {
    auto* e = new TxEdit;
    e->SetTextFormat(format);
    e->SetText(value.toStdString());
    return e;
  };
  day_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.dd")));
  month_ = field("9999.99", today.toString(QStringLiteral("yyyy.MM")));
  // The "01" is literal text in the format: 17 May 2024 gives "2024.05.01".
  start_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.01")));
  end_ = field("9999.99.99", today.toString(QStringLiteral("yyyy.MM.dd")));
  auto* grid = new QGridLayout(this);
  kinds_ = new QButtonGroup(this);
  const char* const names[] = {"일  별", "월  별", "기간별", allCaption};
  // A null allCaption ends the loop after three buttons. The ids are i + 1, so they run from 1.
  for (int i = 0; i < 4 && names[i]; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(names[i]));
    kinds_->addButton(b, i + 1);
    grid->addWidget(b, i, 0);
  }
  grid->addWidget(day_, 0, 1);
  grid->addWidget(month_, 1, 1);
  grid->addWidget(start_, 2, 1);
  grid->addWidget(end_, 2, 2);
  // idClicked follows a user's click and not setChecked, so choose does not call itself through
  // this connection.
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { choose(RangeKind(id)); });
  choose(RangeKind::Day);
}

RangeKind RangeKindBox::kind() const { return RangeKind(kinds_->checkedId()); }

std::string RangeKindBox::from() const {
  switch (kind()) {
    case RangeKind::Day:
      return day_->Text();
    case RangeKind::Month:
      return month_->Text();
    case RangeKind::Period:
      return start_->Text();
  }
  return {};
}

std::string RangeKindBox::to() const {
  return kind() == RangeKind::Period ? end_->Text() : std::string();
}

void RangeKindBox::choose(RangeKind k) {
  kinds_->button(int(k))->setChecked(true);
  day_->setVisible(k == RangeKind::Day);
  month_->setVisible(k == RangeKind::Month);
  start_->setVisible(k == RangeKind::Period);
  end_->setVisible(k == RangeKind::Period);
  // isVisibleTo is used because the constructor calls choose before the window is shown, when
  // isVisible would be false for every field.
  for (TxEdit* first : {day_, month_, start_})
    if (first->isVisibleTo(this)) first->setFocus();
}

void RangeChoice::takeFrom(const RangeKindBox& box) {
  Kind = box.kind();
  From = box.from();
  To = box.to();
}
