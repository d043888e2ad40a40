// TFormCorpSMS, "업소(업체)자료 문자메세지(SMS)": the operator marks partner
// shops with Enter (a token of four digits; older marks lapse) and F9 hands
// the marked shops, or every shop when none is marked, to the sender the
// office chose, addressed to each representative. F12 draws a new token.
// F7 prints the shop register of the marked shops, of all when none is;
// F11 marks with a new token every shop the conditions dialog passes and
// reports how many.
// Opens SLC itself and closes it with the window.
#pragma once

#include "sms/selection/SelectionWindow.h"

class TFormCorpSMS : public sms::SelectionWindow {
  Q_OBJECT
 public:
  // `sender` asks for the text messages; unset, F9 is disabled.
  TFormCorpSMS(AppContext& context, SmsSenderLink sender, QWidget* parent = nullptr);

  xb::Table& shops() { return table(); }

 public slots:
  void SendClick() override;   // F9
  void ScopeClick() override;  // F11
  void SeekClick() override;   // F5

 protected:
  void printRegister() override;
  void runSortDialog() override;
  std::string messengerFilter() const override;
  const char* nameField() const override { return "SLC08"; }
};
