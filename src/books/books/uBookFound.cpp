// The books' find dialog.
#include "books/books/uBookFound.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/books/BookFind.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Provides one find dialog for four books, with a form function for each giving its fields, result
// line and default position. Search() collects the choices into a request and runs it on the
// book's own cursor, so a hit moves the window's row too. Each search switches the scope to the
// current row, so that repeating it goes on from there; new text, a field choice or a new showing
// switches it back to the start. The chosen field is loaded in showEvent() and saved in done().
BookFindForm coinFoundForm() {
  return {"CoinFound",        290, 400, {{"1.적    요", "SLB02"}, {"2.비    고", "SLB03"}},
          {"SLB02", "SLB03"}, true};
}

BookFindForm bankFoundForm() {
  return {"BankFound",
          250,
          320,
          {{"1.적요일자", "SLB01"}, {"2.적요", "SLB02"}, {"3.거래은행", "SLB03"}},
          {"SLB01", "SLB02", "SLB03"},
          true};
}

BookFindForm lentFoundForm() {
  return {"LentFound",        320,  280, {{"1.적요일자", "SLB01"}, {"2.거래은행", "SLB03"}},
          {"SLB01", "SLB03"}, false};
}

BookFindForm cardFoundForm() {
  return {"CardFound",        280, 320, {{"1.적요일자", "SLB01"}, {"2.거래카드", "SLB03"}},
          {"SLB01", "SLB03"}, true};
}

TFormBookFound::TFormBookFound(xb::Table& book, BookFindForm form, std::filesystem::path logFolder,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      book_(book),
      form_(std::move(form)),
      logFolder_(std::move(logFolder)) {
  setObjectName(QStringLiteral("FormBookFound"));
  setWindowTitle(QStringLiteral("자료찾기"));
  EditFind = new TxEdit;
  EditFind->setObjectName(QStringLiteral("EditFind"));
  EditFind->SetKeyEnter(false);
  CheckBoxCase = new QCheckBox(QStringLiteral("대소문자구분"));
  CheckBoxMiddle = new QCheckBox(QStringLiteral("중간문자검색"));
  CheckBoxMiddle->setChecked(true);
  auto* conditions = new QGroupBox(QStringLiteral("검색조건"));
  auto* conditionRow = new QHBoxLayout(conditions);
  conditionRow->addWidget(CheckBoxCase);
  conditionRow->addWidget(CheckBoxMiddle);

  auto* fields = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  auto* fieldRow = new QHBoxLayout(fields);
  RadioGroupField = new QButtonGroup(this);
  for (size_t i = 0; i < form_.items.size(); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(form_.items[i].first));
    // Without focus on the radio buttons, a click leaves the keyboard in the text field.
    b->setFocusPolicy(Qt::NoFocus);
    // The button id is the index into form_.items; ChooseItem(), Search() and the saved setting
    // all depend on this.
    RadioGroupField->addButton(b, int(i));
    fieldRow->addWidget(b);
  }
  // idClicked comes only from a user's click, so the setChecked() in ChooseItem() does not call it
  // again.
  connect(RadioGroupField, &QButtonGroup::idClicked, this, &TFormBookFound::ChooseItem);

  auto* scope = new QGroupBox(QStringLiteral("검색범위"));
  auto* scopeRow = new QHBoxLayout(scope);
  // These two exclude each other because they share the group box as parent; no button group is
  // needed.
  RadioButtonHere = new QRadioButton(QStringLiteral("현재부터"));
  RadioButtonTop = new QRadioButton(QStringLiteral("처음부터"));
  RadioButtonTop->setChecked(true);
  scopeRow->addWidget(RadioButtonHere);
  scopeRow->addWidget(RadioButtonTop);
  // Changed text means a new search, so it must not go on from the last hit.
  connect(EditFind, &QLineEdit::textChanged, this, [this] { RadioButtonTop->setChecked(true); });

  LabelRet = new QLabel;
  LabelRet->setObjectName(QStringLiteral("LabelRet"));
  auto* search = new QPushButton(QStringLiteral("찾기"));
  search->setDefault(true);
  connect(search, &QPushButton::clicked, this, &TFormBookFound::Search);
  auto* close = new QPushButton(QStringLiteral("닫기[Esc]"));
  close->setFocusPolicy(Qt::NoFocus);
  // reject() ends in done(), so closing this way also saves the field choice.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(QStringLiteral("찾을 자료는[F8]")));
  textRow->addWidget(EditFind, 1);
  layout->addLayout(textRow);
  layout->addWidget(conditions);
  layout->addWidget(fields);
  layout->addWidget(scope);
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(new QLabel(QStringLiteral("검색결과")));
  resultRow->addWidget(LabelRet, 1);
  layout->addLayout(resultRow);
  auto* buttons = rowOf({kStretch, search, close});
  layout->addLayout(buttons);
  installKeyPreview(
      this, [this](QObject*, QKeyEvent* key) { return handleKey(key->key(), key->modifiers()); });
  // Comes last, when the layout and its widgets are in place.
  keepFormPosition(this, form_.settingKey, form_.top, form_.left);
}

void TFormBookFound::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A saved number may have no button here: 2 in a form with two fields falls back to item 0.
  // Without this check the next line would dereference null.
  int item = FoundSettingLoad(logFolder_, form_.settingKey);
  if (!RadioGroupField->button(item)) item = 0;
  RadioGroupField->button(item)->setChecked(true);
  RadioButtonTop->setChecked(true);
  EditFind->setFocus();
}

void TFormBookFound::done(int result) {
  // checkedId() is -1 when nothing is checked, which is saved as the first field. Saving happens
  // before the base class closes the dialog.
  FoundSettingSave(logFolder_, form_.settingKey, std::max(0, RadioGroupField->checkedId()));
  QDialog::done(result);
}

bool TFormBookFound::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::AltModifier) {
    // Alt+1 gives item 0. In a form with two fields Alt+3 gives 2 and is left unhandled, as is any
    // other key pressed with Alt, since the function keys below are not reached.
    const int item = key - Qt::Key_1;
    if (item < 0 || item >= int(form_.items.size())) return false;
    ChooseItem(item);
    return true;
  }
  switch (key) {
    case Qt::Key_F8:
      EditFind->setFocus();
      EditFind->selectAll();
      return true;
    case Qt::Key_F12:
      if (form_.f12Searches) Search();
      // Where F12 does not search, false reports the key as unhandled.
      return form_.f12Searches;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Search();
      return true;
    default:
      return false;
  }
}

void TFormBookFound::ChooseItem(int item) {
  // An item without a button leaves the field choice as it was, but the scope and focus are still
  // reset.
  if (QAbstractButton* b = RadioGroupField->button(item)) b->setChecked(true);
  RadioButtonTop->setChecked(true);
  EditFind->setFocus();
}

// Goes through textChanged, so a text that differs from the present one also sets the scope back
// to the start.
void TFormBookFound::SetSearchText(const QString& text) { EditFind->setText(text); }

QString TFormBookFound::resultText() const { return LabelRet->text(); }

bool TFormBookFound::fromStart() const { return RadioButtonTop->isChecked(); }

void TFormBookFound::Search() {
  books::FindRequest request;
  request.text = EditFind->Text();
  // The id indexes the items directly, so a form needs at least one. With none checked, the first
  // field is searched.
  request.field = form_.items[std::max(0, RadioGroupField->checkedId())].second;
  request.caseSensitive = CheckBoxCase->isChecked();
  request.middle = CheckBoxMiddle->isChecked();
  request.fromStart = RadioButtonTop->isChecked();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The wait cursor covers only the search and is gone before the message box below can open.
  const bool found = books::findRow(book_, request);
  QApplication::restoreOverrideCursor();
  if (found) {
    // The result line is read from the row the cursor now stands on, so it is built only after a
    // hit.
    LabelRet->setText(cp949::toQString(books::foundLine(book_, form_.resultFields)));
  } else {
    QApplication::beep();
    ShowPlain(QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."));
  }
  QApplication::beep();
  // Done after a miss too. It must follow the request above, which has already read the scope for
  // this search.
  RadioButtonHere->setChecked(true);
}
