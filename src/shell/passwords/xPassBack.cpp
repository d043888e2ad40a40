// Administrator password change window; see xPassBack.h.
#include "shell/passwords/xPassBack.h"

#include <utility>

#include "shell/passwords/PasswordSettings.h"

// The administrator window supplies the shared change form with its texts, the stored password to
// ask for and the place to save. The base is initialised before the member, so the folder is read
// before it is moved away.
TFormPassBack::TFormPassBack(std::filesystem::path dataLogFolder, QWidget* parent)
    : PasswordChangeForm(QStringLiteral("관리자암호"), loadPasswords(dataLogFolder).admin,
                         QStringLiteral("관리자의 암호를 변경합니다. 기존 암호는 ?"),
                         {QStringLiteral("관리자암호 (PassWord)"),
                          QStringLiteral("관리자암호를 지정하면 사용자암호와는 달리"),
                          QStringLiteral("자료백업/복구시에만 사용되어집니다.")},
                         parent),
      dataLogFolder_(std::move(dataLogFolder)) {}

bool TFormPassBack::save(const std::string& password) {
  return saveAdminPassword(dataLogFolder_, password);
}
