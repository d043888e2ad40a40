// The administrator password change window TFormPassBack.
#pragma once

#include <filesystem>

#include "shell/passwords/PasswordChangeForm.h"

class TFormPassBack : public PasswordChangeForm {
  Q_OBJECT
 public:
  // Reads the administrator password of `dataLogFolder` (the data folder's
  // LOG) when created, and saves there.
  explicit TFormPassBack(std::filesystem::path dataLogFolder, QWidget* parent = nullptr);

 protected:
  bool save(const std::string& password) override;

 private:
  std::filesystem::path dataLogFolder_;
};
