// The per-shop statistics' find dialog.
#include "reports/shops/uPLFound.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
// Names both the saved field choice and the window position. The three statistics windows share
// it, so a choice made in one of them is the start value in the others.
constexpr const char* kKey = "PL210Found";

// Adding the widgets to the layout makes the box their parent. Qt keeps radio buttons exclusive
// per parent, so the field pair and the range pair stay independent only because each has a box of
// its own.
QGroupBox* group(const QString& title, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  for (QWidget* w : widgets) layout->addWidget(w);
  return box;
}
}  // namespace

// The field starts as it was last saved; the other options always start the same: substring on,
// case ignored, from the first row.
TfPL210Found::TfPL210Found(xb::Table& table, std::filesystem::path logFolder, QWidget* parent)
    : QDialog(parent), table_(table), logFolder_(std::move(logFolder)) {
  setObjectName(QStringLiteral("fPL210Found"));
  setWindowTitle(QStringLiteral("자료찾기"));
  box_ = new QLineEdit;
  case_ = new QCheckBox(QStringLiteral("대소문자구분"));
  substring_ = new QCheckBox(QStringLiteral("중간문자검색"));
  substring_->setChecked(true);
  name_ = new QRadioButton(QStringLiteral("1.업소(업체)명"));
  difference_ = new QRadioButton(QStringLiteral("2.매출차액"));
  (FoundSettingLoad(logFolder_, kKey) == 1 ? difference_ : name_)->setChecked(true);
  fromCurrent_ = new QRadioButton(QStringLiteral("현재부터"));
  fromStart_ = new QRadioButton(QStringLiteral("처음부터"));
  fromStart_->setChecked(true);
  result_ = new QLabel;
  auto* search = new QPushButton(QStringLiteral("검색"));
  search->setAutoDefault(false);
  connect(search, &QPushButton::clicked, this, &TfPL210Found::Search);
  auto* close = new QPushButton(QStringLiteral("닫기"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // A new text or field starts again from the top.
  connect(box_, &QLineEdit::textEdited, this, [this] { fromStart_->setChecked(true); });
  // clicked is also sent by the click() call for Alt+1 and Alt+2 below, so the shortcuts reset the
  // range and return to the text box just as the mouse does. Setting a button by setChecked, as
  // the constructor does, sends no such signal.
  for (QRadioButton* field : {name_, difference_})
    connect(field, &QRadioButton::clicked, this, [this] {
      fromStart_->setChecked(true);
      box_->setFocus();
    });

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("찾을 자료는[F8]")), 0, 0);
  layout->addWidget(box_, 0, 1, 1, 2);
  layout->addWidget(group(QStringLiteral("검색조건"), {case_, substring_}), 1, 0);
  layout->addWidget(group(QStringLiteral("검색항목[ALT+?]"), {name_, difference_}), 1, 1);
  layout->addWidget(group(QStringLiteral("검색범위"), {fromCurrent_, fromStart_}), 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("검색결과")), 2, 0);
  layout->addWidget(result_, 2, 1, 1, 2);
  auto* buttons = rowOf({kStretch, search, close});
  layout->addLayout(buttons, 3, 0, 1, 3);
  keepFormPosition(this, kKey, 290, 400);

  // Returning true marks the key as used. With Alt held only 1 and 2 count and all else is passed
  // on, so Alt+F12 starts no search.
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) {
    if (key->modifiers() & Qt::AltModifier) {
      QRadioButton* field = key->key() == Qt::Key_1   ? name_
                            : key->key() == Qt::Key_2 ? difference_
                                                      : nullptr;
      if (field) field->click();
      return field != nullptr;
    }
    // Return is the main key and Enter the one on the number pad; both are needed because the
    // search button is no default button.
    return runKeyAction({{Qt::Key_Return, [this] { Search(); }},
                         {Qt::Key_Enter, [this] { Search(); }},
                         {Qt::Key_F12, [this] { Search(); }},
                         {Qt::Key_F8, [this] { box_->setFocus(), box_->selectAll(); }},
                         {Qt::Key_Escape, [this] { reject(); }}},
                        key->key());
  });
  box_->setFocus();
}

// Reads the widgets afresh for every search. The two fields exclude each other, so an unchecked
// difference button means the name.
reports::ShopSearch TfPL210Found::request() const {
  reports::ShopSearch s;
  s.text = cp949::fromQStringLossy(box_->text());
  s.field = difference_->isChecked() ? reports::ShopSearch::Difference : reports::ShopSearch::Name;
  s.caseSensitive = case_->isChecked();
  s.substring = substring_->isChecked();
  s.fromStart = fromStart_->isChecked();
  return s;
}

// Moves the window's table itself and has no other result. A failed or fruitless search also ends
// with the range on "현재부터".
void TfPL210Found::Search() {
  bool found = false;
  const xb::Status status = reports::findShop(table_, request(), &found);
  if (!status) {
    ShowError(status.message());
  } else if (found) {
    result_->setText(cp949::toQString(reports::foundText(table_)));
  } else {
    // This beep goes with the message; the one at the end sounds after every search, so a search
    // without a match beeps twice.
    QApplication::beep();
    ShowPlain(QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."));
  }
  QApplication::beep();
  // After a match the next press looks for the following one. After no match the table stands on
  // its last row, so pressing again finds nothing until the text, field or range is changed.
  fromCurrent_->setChecked(true);
}

// Runs for every way of closing. 1 stands for the difference and 0 for the name, as the
// constructor reads it; the text, the check boxes and the range are not kept.
void TfPL210Found::done(int result) {
  FoundSettingSave(logFolder_, kKey, difference_->isChecked() ? 1 : 0);
  QDialog::done(result);
}
