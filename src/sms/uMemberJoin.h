// TfmMemberJoin, "아시안소프트 회원가입 - 무료": signs the office up with the
// TCP service ("CC") after checking the fields in order; closes itself
// once the service registered the account.
#pragma once

#include "sms/MemberWindow.h"

class QLineEdit;
class QPushButton;

class TfmMemberJoin : public sms::MemberWindow {
  Q_OBJECT
 public:
  explicit TfmMemberJoin(AppContext& context, QWidget* parent = nullptr);

  QLineEdit* idBox() const { return id_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* againBox() const { return again_; }
  QLineEdit* nameBox() const { return member_.name; }
  QLineEdit* residentBox() const { return member_.resident; }
  QLineEdit* telephoneBox() const { return member_.telephone; }
  QLineEdit* companyBox() const { return member_.company; }
  QLineEdit* addressBox() const { return member_.address; }
  QLineEdit* emailBox() const { return member_.email; }
  QPushButton* joinButton() const { return join_; }

 public slots:
  void JoinClick();

 protected:
  void handleLine(const std::string& line) override;
  void connectionFailed() override;

 private:
  sms::MemberEdits member_;
  QLineEdit* id_;
  QLineEdit* password_;
  QLineEdit* again_;
  QPushButton* join_;
};
