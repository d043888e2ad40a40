// TFormDRGuestSMS, "고객자료 문자메세지(SMS)": the operator marks customers
// with Enter (a token of six digits; older marks lapse), excludes one from
// text messages for good with F8, and F9 hands the marked customers that
// may receive messages (not excluded, a mobile number) to the sender the
// office chose, or, after a question, every such customer. The caller-ID
// popup stays off while the sender is open. F7 prints the customer
// register ("고 객 관 리 대 장") of the marked customers, of all when none
// is; F11 marks by conditions the customers that may receive messages and
// offers to show only them.
// Opens DRM and two DRS handles itself and closes them with the window.
#pragma once

#include <memory>

#include "sms/selection/SelectionWindow.h"

class TFormDRGuestSMS : public sms::SelectionWindow {
  Q_OBJECT
 public:
  // `sender` asks for the text messages; unset, F9 is disabled.
  TFormDRGuestSMS(AppContext& context, SmsSenderLink sender, QWidget* parent = nullptr);
  ~TFormDRGuestSMS() override;

  xb::Table& customers() { return table(); }

 public slots:
  void ExcludeClick();        // F8
  void SendClick() override;  // F9
  // F11: a new token, the conditions dialog in its text-message mode; on
  // OK the view may show only the marked customers, from the last row.
  void ScopeClick() override;
  void SeekClick() override;  // F5

 protected:
  void printRegister() override;
  void runSortDialog() override;
  std::string messengerFilter() const override;
  const char* nameField() const override { return "SLM01"; }
  void functionKey(int key) override;
  void done(int result) override;

 private:
  std::unique_ptr<xb::Table> statistics_;       // ordered by SLM05, for the columns and print
  std::unique_ptr<xb::Table> scopeStatistics_;  // free for the conditions' filters
};
