// Password gate and prompt; see xPassOk.h.
#include "shell/passwords/xPassOk.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/edit/PasswordEcho.h"
#include "common/ScreenCentre.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "shell/passwords/PasswordSettings.h"

// A protected command asks CheckPassword, which reads the stored passwords, grants access at once
// where none is needed and otherwise hands a request to the installed prompt. The default prompt
// is a modal window that tests the text after every change and closes itself on a match. The
// prompt is one static value shared by all callers, so a replacement stays in force until another
// is installed.
bool passwordAccepted(const PasswordRequest& request, const std::string& typed) {
  if (request.adminMode) return typed == request.admin;
  if (typed == request.user) return true;
  // Without the blank test, a user request with no administrator password set would accept an
  // emptied field, because "" equals "".
  return !IsBlankDate(request.admin) && typed == request.admin;
}

namespace {

bool runPromptWindow(const PasswordRequest& request) {
  TFormPassOk prompt(request);
  return prompt.exec() == QDialog::Accepted;
}

PasswordPrompt& currentPrompt() {
  static PasswordPrompt prompt = runPromptWindow;
  return prompt;
}

}  // namespace

PasswordPrompt setPasswordPrompt(PasswordPrompt prompt) {
  PasswordPrompt old = std::move(currentPrompt());
  // Calling an empty std::function throws, so an empty argument is turned into the default window
  // here.
  currentPrompt() = prompt ? std::move(prompt) : PasswordPrompt(runPromptWindow);
  return old;
}

bool CheckPassword(const std::filesystem::path& dataLogFolder, bool atStartup, bool adminMode) {
  PasswordSettings s = loadPasswords(dataLogFolder);
  PasswordRequest request{s.user, s.admin, adminMode};
  // Administrator requests ignore atStartup and the PassLogo flag.
  if (adminMode) return s.admin.empty() || currentPrompt()(request);
  if (s.user.empty() || (atStartup && !s.askAtStart)) return true;
  return currentPrompt()(request);
}

TFormPassOk::TFormPassOk(PasswordRequest request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)) {
  setWindowTitle(QStringLiteral("사용자암호"));
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("자료보호를 위하여 권한여부를 검사합니다."), this));
  LabelPrompt = new QLabel(QStringLiteral("사용자암호(PassWord)를 입력하세요."), this);
  if (request_.adminMode) {
    LabelPrompt->setText(QStringLiteral("관리자암호를 입력하세요."));
    LabelPrompt->setStyleSheet(QStringLiteral("color: red"));
  }
  layout->addWidget(LabelPrompt);
  EditPassWord = new QLineEdit(this);
  EditPassWord->setObjectName(QStringLiteral("EditPassWord"));
  maskWithAsterisks(EditPassWord);
  EditPassWord->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  layout->addWidget(EditPassWord);
  CheckBoxPass = new QCheckBox(QStringLiteral("암호입력시 화면에 보이게"), this);
  layout->addWidget(CheckBoxPass);
  auto* close = new QPushButton(QStringLiteral("닫기"), this);
  // Otherwise Enter in the password field could press this button and cancel the prompt.
  close->setAutoDefault(false);
  layout->addWidget(close);

  connect(EditPassWord, &QLineEdit::textChanged, this, &TFormPassOk::EditPassWordChange);
  connect(CheckBoxPass, &QCheckBox::toggled, this, &TFormPassOk::CheckBoxPassClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  EditPassWord->setFocus();
}

void TFormPassOk::EditPassWordChange() {
  QApplication::beep();
  std::string typed;
  // Text that cannot be converted to CP949 is not compared; the prompt just stays open.
  if (!cp949::fromQString(EditPassWord->text(), &typed)) return;
  // With user password "12" and administrator password "1234", a user request already closes at
  // "12".
  if (!passwordAccepted(request_, typed)) return;
  QApplication::beep();
  accept();
}

void TFormPassOk::CheckBoxPassClick() {
  EditPassWord->setEchoMode(CheckBoxPass->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  // The click moved the focus to the check box; typing should go on in the field.
  EditPassWord->setFocus();
}
