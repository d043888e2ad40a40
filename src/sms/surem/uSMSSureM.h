// TFormSMSSureM, "슈어엠 문자메세지 서비스(SMS & MMS)": sends SMS and MMS
// through the second service (SureMService.h). It logs in, shows the
// balance, checks that the balance pays for the whole list, sends at once
// or at a reserved time, switches to MMS above 90 bytes, writes a send log
// of its own per list run, and closes itself after every completed run.
// Sent is set only when the last message's code counts as sent.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "sms/RecipientList.h"
#include "sms/SenderFields.h"
#include "sms/SmsSettings.h"
#include "sms/surem/SureMService.h"

class AppContext;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

class TFormSMSSureM : public QDialog, public sms::SenderFields {
  Q_OBJECT
 public:
  // `service` outlives the window.
  TFormSMSSureM(AppContext& context, sms::SureMService& service, QWidget* parent = nullptr);
  ~TFormSMSSureM() override;

  // Set by the opener besides the shared fields.
  bool AutoSend = false;
  std::string MMSSubject;

  QPushButton* connectButton() const { return connect_; }
  QPushButton* sendButton() const { return send_; }
  QLineEdit* idBox() const { return id_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* callbackBox() const { return callback_; }
  QLineEdit* numberBox() const { return number_; }
  QLineEdit* subjectBox() const { return subject_; }
  QCheckBox* mmsBox() const { return mms_; }
  QCheckBox* reserveBox() const { return reserve_; }
  QDateEdit* reserveDate() const { return date_; }
  QTimeEdit* reserveTime() const { return time_; }
  QCheckBox* autoLoginBox() const { return autoLogin_; }
  QPlainTextEdit* memo() const { return memo_; }
  QLabel* counterLabel() const { return counter_; }
  QLabel* balanceLabel() const { return balance_; }
  QLabel* lengthLabel() const { return length_; }
  // The last list run's send log (empty before one).
  const std::filesystem::path& sendLog() const { return sendLog_; }

 public slots:
  void ConnectBtnClick();
  void SendBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void firstActivation();
  void loggedOut(bool clearPassword);
  void reserveClicked(bool on);
  void memoChanged();
  void openPage(const QString& path);
  bool reservation(bool mms, std::string& date, std::string& time);
  void saveSettings();

  AppContext& context_;
  sms::SureMService& service_;
  sms::SmsSettings settings_;
  sms::SureMSettings web_;
  sms::RecipientList list_;
  sms::SureMAccount account_;
  std::string loginId_;

  QPushButton* connect_;
  QPushButton* send_;
  QPushButton* results_;
  QPushButton* charge_;
  QWidget* accountPanel_;
  QCheckBox* autoLogin_;
  QLineEdit* id_;
  QLineEdit* password_;
  QLabel* company_;
  QLabel* balance_;
  QLineEdit* callback_;
  QLineEdit* number_;
  QCheckBox* reserve_;
  QDateEdit* date_;
  QTimeEdit* time_;
  QCheckBox* mms_;
  QLineEdit* subject_;
  QPlainTextEdit* memo_;
  QLabel* length_;
  QLabel* counter_;
  QProgressBar* progress_;

  bool activated_ = false;
  bool sending_ = false;
  bool closeAfterRun_ = false;
  std::filesystem::path sendLog_;
};
