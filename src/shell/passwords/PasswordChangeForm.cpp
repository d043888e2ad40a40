// Shared password change window; see PasswordChangeForm.h.
#include "shell/passwords/PasswordChangeForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/ScreenCentre.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

const QString kNewPasswordMessage = QStringLiteral("새로운 암호를 입력후에 반드시 기억하세요 !");

}  // namespace

// A blank current password leaves nothing to ask for, so the rule starts unlocked. The test reads
// the member because the parameter has already been moved from.
PasswordChangeRule::PasswordChangeRule(std::string current)
    : current_(std::move(current)), unlocked_(IsBlankDate(current_)) {}

// True just once, at the change that unlocks. With "1234" as the current password, "123" gives
// false, "1234" gives true, and whatever follows gives false, so typing the new password does not
// set off the unlocking again.
bool PasswordChangeRule::textChanged(const std::string& typed) {
  if (unlocked_ || typed != current_) return false;
  unlocked_ = true;
  return true;
}

PasswordChangeForm::PasswordChangeForm(const QString& caption, const std::string& current,
                                       const QString& changeMessage, const QStringList& notes,
                                       QWidget* parent)
    : QDialog(parent), rule_(current) {
  setWindowTitle(caption);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  for (const QString& note : notes) layout->addWidget(new QLabel(note, this));
  LabelMessage = new QLabel(rule_.okEnabled() ? kNewPasswordMessage : changeMessage, this);
  layout->addWidget(LabelMessage);
  EditPassWord = new QLineEdit(this);
  EditPassWord->setObjectName(QStringLiteral("EditPassWord"));
  EditPassWord->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  layout->addWidget(EditPassWord);
  // Empty for now; what is added to it later appears between the edit field and the buttons.
  extra_ = new QVBoxLayout;
  layout->addLayout(extra_);
  BitBtnOK = new QPushButton(QStringLiteral("확인"), this);
  BitBtnOK->setEnabled(rule_.okEnabled());
  BitBtnClose = new QPushButton(QStringLiteral("취소"), this);
  addButtonRow(layout, {BitBtnOK, BitBtnClose});

  connect(EditPassWord, &QLineEdit::textChanged, this, &PasswordChangeForm::EditPassWordChange);
  connect(BitBtnOK, &QPushButton::clicked, this, &PasswordChangeForm::BitBtnOKClick);
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
  EditPassWord->setFocus();
}

void PasswordChangeForm::EditPassWordChange() {
  std::string typed;
  // Text that code page 949 cannot hold is passed over silently while typing; the OK button
  // reports it.
  if (!cp949::fromQString(EditPassWord->text(), &typed)) return;
  if (!rule_.textChanged(typed)) return;
  LabelMessage->setText(kNewPasswordMessage);
  BitBtnOK->setEnabled(true);
  QApplication::beep();
  // The same field takes the old and then the new password. With the text selected, the next key
  // replaces the old one.
  EditPassWord->selectAll();
}

void PasswordChangeForm::BitBtnOKClick() {
  if (!BitBtnOK->isEnabled()) return;
  std::string password;
  if (!cp949::fromQString(EditPassWord->text(), &password)) {
    ShowError(cp949::unencodableMessage());
    return;
  }
  // When saving fails the window stays open with the text kept, so the user can try again.
  if (!save(password)) {
    ShowError(QStringLiteral("암호를 저장할 수 없습니다. 자료 폴더의 LOG 폴더를 확인하세요."));
    return;
  }
  accept();
}

// F12 acts as the OK button; other keys go on to QDialog, where Escape cancels.
void PasswordChangeForm::keyPressEvent(QKeyEvent* event) {
  // click() does nothing while the button is disabled.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOK->click(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
