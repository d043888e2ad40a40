// TfmMemberSearch, "회원ID, 비밀번호찾기": asks the TCP service ("CS") for
// the account id and password registered under a name and resident number.
#pragma once

#include "sms/asian/MemberWindow.h"

class QLabel;
class QPushButton;

class TfmMemberSearch : public sms::MemberWindow {
  Q_OBJECT
 public:
  explicit TfmMemberSearch(AppContext& context, QWidget* parent = nullptr);

  QLabel* idLabel() const { return idFound_; }
  QLabel* passwordLabel() const { return passwordFound_; }
  QPushButton* connectButton() const { return connect_; }

 public slots:
  void ConnectClick();

 protected:
  void handleLine(const std::string& line) override;
  void connectionFailed() override;

 private:
  void reset();

  QWidget* panel_;
  QLabel* idFound_;
  QLabel* passwordFound_;
  QPushButton* connect_;
};
