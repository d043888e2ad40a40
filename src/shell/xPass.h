// The user password change window TFormPass, with the start-up login switch
// and the way to the administrator password.
#pragma once

#include "shell/PasswordChangeForm.h"

class QCheckBox;
struct PasswordSettings;

class TFormPass : public PasswordChangeForm {
  Q_OBJECT
 public:
  // Reads the data folder's passwords when created.
  explicit TFormPass(QWidget* parent = nullptr);

  QCheckBox* CheckBoxLogo = nullptr;
  QPushButton* BitBtnAdmin = nullptr;

 protected:
  bool save(const std::string& password) override;

 private:
  TFormPass(const PasswordSettings& stored, QWidget* parent);
  void BitBtnAdminClick();
};
