// User password change window; see xPass.h.
#include "shell/passwords/xPass.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "shell/passwords/PasswordSettings.h"
#include "shell/passwords/xPassBack.h"

// The user password window is built from one read of the settings, which supplies both the old
// password the base form waits for and the state of the start-up check box. The public constructor
// reads them and delegates to the private one, which uses the reference only while it runs. Saving
// goes back to the same folder.
TFormPass::TFormPass(std::filesystem::path dataLogFolder, QWidget* parent)
    : TFormPass(dataLogFolder, loadPasswords(dataLogFolder), parent) {}

TFormPass::TFormPass(std::filesystem::path dataLogFolder, const PasswordSettings& stored,
                     QWidget* parent)
    : PasswordChangeForm(
          QStringLiteral("사용자암호"), stored.user,
          QStringLiteral("사용자의 암호를 변경합니다. 기존 암호는 ?"),
          {QStringLiteral(
               "1. 암호를 지정하면 보고서등 일부기능에 접근시 사용자 암호를 물어보게 됩니다."),
           QStringLiteral("2. 암호를 해지하려면 사용자암호를 공백으로 저장하면 됩니다."),
           QStringLiteral("3. 암호는 알파벳과 숫자만 가능하며 한글은 지원되지 않습니다."),
           QStringLiteral("4. 암호는 대소문자를 구분합니다."),
           QStringLiteral("5. 관리자암호는 자료백업과 보고서등에 반영됩니다.")},
          parent),
      dataLogFolder_(std::move(dataLogFolder)) {
  CheckBoxLogo =
      new QCheckBox(QStringLiteral("프로그램을 처음 실핼할때 암호기능을 부여합니다."), this);
  CheckBoxLogo->setChecked(stored.askAtStart);
  extraRow()->addWidget(CheckBoxLogo);
  BitBtnAdmin = new QPushButton(QStringLiteral("관리자암호"), this);
  // Keeps Enter in the password field from opening the administrator window.
  BitBtnAdmin->setAutoDefault(false);
  extraRow()->addWidget(BitBtnAdmin);
  connect(BitBtnAdmin, &QPushButton::clicked, this, &TFormPass::BitBtnAdminClick);
}

bool TFormPass::save(const std::string& password) {
  // The check box is stored only together with a password, so toggling it alone writes nothing.
  return saveUserPassword(dataLogFolder_, password, CheckBoxLogo->isChecked());
}

void TFormPass::BitBtnAdminClick() {
  TFormPassBack admin(dataLogFolder_, this);
  admin.exec();
}
