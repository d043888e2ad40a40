// The user password change window TFormPass, with the start-up login switch
// and the way to the administrator password.
#pragma once

#include <filesystem>

#include "shell/passwords/PasswordChangeForm.h"

class QCheckBox;
struct PasswordSettings;

class TFormPass : public PasswordChangeForm {
  Q_OBJECT
 public:
  // Reads the passwords of `dataLogFolder` (the data folder's LOG) when
  // created, and saves there.
  explicit TFormPass(std::filesystem::path dataLogFolder, QWidget* parent = nullptr);

  QCheckBox* CheckBoxLogo = nullptr;
  QPushButton* BitBtnAdmin = nullptr;

 protected:
  bool save(const std::string& password) override;

 private:
  TFormPass(std::filesystem::path dataLogFolder, const PasswordSettings& stored, QWidget* parent);
  void BitBtnAdminClick();

  std::filesystem::path dataLogFolder_;
};
