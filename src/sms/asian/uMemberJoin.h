// TfmMemberJoin, "아시안소프트 회원가입 - 무료": signs the office up with the
// TCP service ("CC") after checking the fields in order; closes itself
// once the service registered the account.
#pragma once

#include "sms/asian/MemberWindow.h"

class QPushButton;

class TfmMemberJoin : public sms::MemberWindow {
  Q_OBJECT
 public:
  explicit TfmMemberJoin(AppContext& context, QWidget* parent = nullptr);

  QPushButton* joinButton() const { return join_; }

 public slots:
  void JoinClick();

 protected:
  void handleLine(const std::string& line) override;
  void connectionFailed() override;

 private:
  QPushButton* join_;
};
