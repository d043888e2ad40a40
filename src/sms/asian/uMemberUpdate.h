// TfmMemberUpdate, "회원정보수정": reads the account's data from the TCP
// service ("CI" "1") and sends the changed data ("CU") on the same
// connection; closes itself once the service changed them.
#pragma once

#include "sms/asian/MemberWindow.h"

class QLineEdit;
class QPushButton;

class TfmMemberUpdate : public sms::MemberWindow {
  Q_OBJECT
 public:
  explicit TfmMemberUpdate(AppContext& context, QWidget* parent = nullptr);

  QLineEdit* newPasswordBox() const { return newPassword_; }
  QPushButton* connectButton() const { return connect_; }
  QPushButton* changeButton() const { return change_; }
  QWidget* lowerPanel() const { return lower_; }

 public slots:
  void ConnectClick();
  void ChangeClick();

 protected:
  void handleLine(const std::string& line) override;
  void connectionFailed() override;

 private:
  void loggedOut();

  QWidget* upper_;
  QWidget* lower_;
  QLineEdit* newPassword_;
  QPushButton* connect_;
  QPushButton* change_;
};
