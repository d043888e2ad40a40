// TfmMemberSearch, "회원ID, 비밀번호찾기": asks the TCP service ("CS") for
// the account id and password registered under a name and resident number.
#pragma once

#include "sms/MemberWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfmMemberSearch : public sms::MemberWindow {
  Q_OBJECT
 public:
  explicit TfmMemberSearch(AppContext& context, QWidget* parent = nullptr);

  QLineEdit* nameBox() const { return name_; }
  QLineEdit* residentBox() const { return resident_; }
  QLabel* idLabel() const { return id_; }
  QLabel* passwordLabel() const { return password_; }
  QPushButton* connectButton() const { return connect_; }

 public slots:
  void ConnectClick();

 protected:
  void handleLine(const std::string& line) override;
  void connectionFailed() override;

 private:
  void reset();

  QWidget* panel_;
  QLineEdit* name_;
  QLineEdit* resident_;
  QLabel* id_;
  QLabel* password_;
  QPushButton* connect_;
};
