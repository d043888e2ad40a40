// The administrator password change window TFormPassBack.
#pragma once

#include "shell/PasswordChangeForm.h"

class TFormPassBack : public PasswordChangeForm {
  Q_OBJECT
 public:
  // Reads the data folder's administrator password when created.
  explicit TFormPassBack(QWidget* parent = nullptr);

 protected:
  bool save(const std::string& password) override;
};
