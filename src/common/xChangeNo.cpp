// The number-change dialog; see xChangeNo.h.
#include "common/xChangeNo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/grids/NextRow.h"
#include "common/NumberChange.h"
#include "common/ScreenCentre.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "platform/table/Table.h"

namespace {
// The check box's option in the program folder's SLFOUND.INI.
constexpr const char* kMoveOption = "xChangeNo";
}  // namespace

// The edits, label and check box are made without a parent; the layout installed on the dialog
// adopts them, so Qt deletes them with it.
TFormChangeNo::TFormChangeNo(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormChangeNo"));
  setWindowTitle(QStringLiteral("고유번호(관리번호,고객번호,접수번호)변경"));
  oldNo_ = new TxEdit;
  oldNo_->setReadOnly(true);
  QPalette grey = oldNo_->palette();
  grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
  oldNo_->setPalette(grey);
  newNo_ = new TxEdit;
  newNo_->setInputMethodHints(Qt::ImhPreferLatin);
  result_ = new QLabel;
  result_->setStyleSheet(QStringLiteral("color: red"));
  move_ = new QCheckBox(QStringLiteral("고유번호 변경후에 변경이전의 다음위치로 이동"));
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel(QStringLiteral("변경전")), 0, 0);
  numbers->addWidget(new QLabel(QStringLiteral("변경후")), 0, 1);
  numbers->addWidget(oldNo_, 1, 0);
  numbers->addWidget(newNo_, 1, 1);
  QHBoxLayout* buttons = okCancelButtons(this, [this] { BitBtnOKClick(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(numbers);
  layout->addWidget(result_);
  layout->addWidget(move_);
  layout->addLayout(buttons);
  centreOnScreen(this);
}

QString TFormChangeNo::resultText() const { return result_->text(); }

void TFormChangeNo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog hidden and shown again gets another show event; the flag keeps that from wiping the
  // typed number and the noted records.
  if (prepared_) return;
  prepared_ = true;
  if (Table) {
    // Both record numbers are taken before any renumbering: a changed key can move the row
    // elsewhere in the current order, and its old successor could then no longer be reached from
    // it.
    StartRecNo = Table->recNo();
    NextRecNo = nextRecNo(*Table);
  }
  result_->clear();
  move_->setChecked(FoundSettingLoad(context_.programLogFolder(), kMoveOption) != 0);
  oldNo_->SetText(OldNumber);
  newNo_->Clear();
  newNo_->setFocus();
}

void TFormChangeNo::BitBtnOKClick() {
  if (!Table) return;
  const NewNumberCheck check = checkNewNumber(*Table, KeyTag, newNo_->Text());
  // A refused number only sets the red text; NewNumber stays as it was and the operator can
  // correct the entry.
  if (check.verdict != NewNumberVerdict::Free) {
    result_->setText(newNumberMessage(check.verdict));
    return;
  }
  // Takes the number as the check returned it, not the raw text, and before accept() ends the
  // modal loop.
  NewNumber = check.number;
  accept();
}

void TFormChangeNo::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOKClick(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

// OK and cancel both end here, so the box's state is saved and handed out even after a cancel; the
// caller has to look at the dialog's result before acting on MoveToNext.
void TFormChangeNo::done(int result) {
  (void)FoundSettingSave(context_.programLogFolder(), kMoveOption, move_->isChecked() ? 1 : 0);
  MoveToNext = move_->isChecked();
  QDialog::done(result);
}
