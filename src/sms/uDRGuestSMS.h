// TFormDRGuestSMS, "고객자료 문자메세지(SMS)": the operator marks customers
// with Enter (a token of six digits; older marks lapse), excludes one from
// text messages for good with F8, and F9 hands the marked customers that
// may receive messages (not excluded, a mobile number) to the sender the
// office chose, or, after a question, every such customer. The caller-ID
// popup stays off while the sender is open. The register print (F7) and
// the multi-condition selection (F11) wait for the customer register's
// scope dialog and print; their commands stay disabled.
// Opens DRM and DRS itself and closes them with the window.
#pragma once

#include <memory>

#include "sms/SelectionWindow.h"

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
  void SeekClick();           // F5
  void SortClick();           // F6

 protected:
  void functionKey(int key) override;
  void done(int result) override;

 private:
  std::unique_ptr<xb::Table> statistics_;
};
