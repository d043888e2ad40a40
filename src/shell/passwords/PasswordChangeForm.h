// The window both password changes share: the old password must be typed
// before a new one can be saved, unless there is none yet.
#pragma once

#include <QDialog>
#include <QStringList>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// When OK may be pressed. With no current password (blank) OK is enabled
// from the start; otherwise it is enabled, for good, by the first change of
// the typed text that equals the current password.
class PasswordChangeRule {
 public:
  explicit PasswordChangeRule(std::string current);
  bool okEnabled() const { return unlocked_; }
  // True when this change unlocked OK.
  bool textChanged(const std::string& typed);

 private:
  std::string current_;
  bool unlocked_;
};

class PasswordChangeForm : public QDialog {
  Q_OBJECT
 public:
  QLabel* LabelMessage = nullptr;
  QLineEdit* EditPassWord = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnClose = nullptr;

 protected:
  // `changeMessage`: the message while the old password is awaited.
  PasswordChangeForm(const QString& caption, const std::string& current,
                     const QString& changeMessage, const QStringList& notes, QWidget* parent);

  // Room for the subclass's own controls, above the buttons.
  QVBoxLayout* extraRow() const { return extra_; }
  // Stores the new password (CP949; empty removes it); false when it could
  // not be written.
  virtual bool save(const std::string& password) = 0;

  void keyPressEvent(QKeyEvent* event) override;

 private:
  void EditPassWordChange();
  void BitBtnOKClick();

  PasswordChangeRule rule_;
  QVBoxLayout* extra_ = nullptr;
};
