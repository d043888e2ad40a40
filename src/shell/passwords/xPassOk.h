// The password gate every protected command calls (CheckPassword) and its
// prompt TFormPassOk.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

// What one prompt asks for.
struct PasswordRequest {
  std::string user;
  std::string admin;
  bool adminMode = false;
};

// The prompt's rule for the typed text: an administrator request takes the
// administrator password; a user request takes the user password, or the
// administrator password when one is set. Exact comparison (case matters).
bool passwordAccepted(const PasswordRequest& request, const std::string& typed);

// Shows the prompt; true when it closed with OK. Tests replace it.
using PasswordPrompt = std::function<bool(const PasswordRequest&)>;
// Installs a prompt; an empty one restores TFormPassOk. Returns the old one.
PasswordPrompt setPasswordPrompt(PasswordPrompt prompt);

// True when access is granted. Reads the passwords of the data folder's LOG
// folder `dataLogFolder`; with no password for the request (or, at start-up,
// PassLogo not "Y") access is granted without a prompt; otherwise the prompt
// decides. A cancelled prompt answers false.
bool CheckPassword(const std::filesystem::path& dataLogFolder, bool atStartup, bool adminMode);

// The prompt: it closes itself with OK the moment the typed text is accepted;
// its only button closes it with Cancel.
class TFormPassOk : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPassOk(PasswordRequest request, QWidget* parent = nullptr);

  QLineEdit* EditPassWord = nullptr;
  QCheckBox* CheckBoxPass = nullptr;
  QLabel* LabelPrompt = nullptr;

 private:
  void EditPassWordChange();
  void CheckBoxPassClick();

  PasswordRequest request_;
};
