// TFormSMSSend, "아시안 문자메세지": sends text messages through the TCP
// service. It logs in with the office's account, sends one "S1" per
// recipient (at most 80 bytes and a blank), keeps the connection alive with
// "ZZ" while idle, and can send one test message to the callback number.
// The run is stepped from the event loop, one recipient a step, so the
// window stays responsive and "종료[&X]" stops it after the current message.
// The service answers no message: one counts as sent once the service's
// system acknowledged all its bytes, and the run says so ("handed to the
// network"), never that the service confirmed it. A message whose bytes
// left is unconfirmed until then, also when the connection is lost right
// after. A run that loses the connection, or whose service takes nothing
// for the stall limit, stops and tells once what is known. A list run's
// send log names every recipient with its outcome, so the office can send
// the rest. Sent: in DirectMode, at least one message written on a live
// connection.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <deque>
#include <string>
#include <vector>

#include "sms/RecipientList.h"
#include "sms/asian/AsianSendRules.h"
#include "sms/SendLog.h"
#include "sms/SenderFields.h"
#include "sms/SmsSettings.h"

class AppContext;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace sms {
class AsianConnection;
}

class TFormSMSSend : public QDialog, public sms::SenderFields {
  Q_OBJECT
 public:
  // Reads its settings from the context's program LOG folder.
  explicit TFormSMSSend(AppContext& context, QWidget* parent = nullptr);
  ~TFormSMSSend() override;

  QPushButton* connectButton() const { return connect_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* testButton() const { return test_; }
  QPushButton* quitButton() const { return quit_; }
  QLineEdit* idBox() const { return id_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* callbackBox() const { return callback_; }
  QPlainTextEdit* memo() const { return memo_; }
  QLabel* counterLabel() const { return counter_; }
  QLabel* remainingLabel() const { return remaining_; }
  QTimer* keepAliveTimer() const { return keepAlive_; }
  bool sending() const { return sending_; }
  // The last list run's send log; empty before one ended.
  const std::filesystem::path& sendLog() const { return sendLog_; }
  bool listReady() const { return listReady_; }
  // How long a run waits for the service to take written messages before
  // it stops (30 seconds unless set).
  void setStallLimit(std::chrono::milliseconds limit) { stallLimit_ = limit; }

 public slots:
  void ConnectBtnClick();
  void SendBtnClick();
  void TestSendBtnClick();
  void QuitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void firstActivation();
  void buildList();
  void handleLine(const std::string& line);
  void handleLogin(const std::string& line);
  // Ends a login the service refused or answered in a way not known: tells
  // `text` and comes back to the connect state.
  void refuseLogin(const QString& text);
  static QString unknownReplyText();
  void connectionFailed();
  void endWait();
  void connectionClosed();
  void loggedOut();
  void clearAccount();
  void updateSendButtons();
  void runStep();
  // Sends the next entry; false when the run ended or is ending.
  bool sendNext();
  // Counts the messages the service has acknowledged.
  void confirmSent();
  void finishRun(sms::asian::RunEnd end);
  // Writes the run's send log; false after telling a failure.
  bool writeSendLog();
  void showTimes();
  void keepAlive();

  AppContext& context_;
  sms::SmsSettings settings_;
  sms::AsianService service_;
  sms::AsianConnection* connection_;
  sms::RecipientList list_;

  QPushButton* connect_;
  QPushButton* quit_;
  QPushButton* send_;
  QPushButton* test_;
  QWidget* accountPanel_;
  QLineEdit* id_;
  QLineEdit* password_;
  QLineEdit* callback_;
  QLabel* name_;
  QLabel* telephone_;
  QLabel* company_;
  QLabel* address_;
  QLabel* remaining_;
  QLabel* expiry_;
  QLabel* email_;
  QLabel* elapsed_;
  QLabel* left_;
  QLabel* counter_;
  QLabel* length_;
  QPlainTextEdit* memo_;
  QProgressBar* progress_;
  QTimer* keepAlive_;
  QTimer* runTimer_;
  QTimer* waitTimer_;  // steps the waiting window while connecting

  bool activated_ = false;
  bool stop_ = false;
  bool sending_ = false;
  bool loggedIn_ = false;
  bool listReady_ = false;
  bool closing_ = false;
  int64_t remainingCount_ = 0;
  size_t runTotal_ = 0;
  size_t handled_ = 0;
  int64_t sentCount_ = 0;
  // Messages written and not yet acknowledged: where the last one's bytes
  // end on the connection, and its recipient's line of outcomes_.
  struct InFlight {
    uint64_t end;
    size_t outcome;
  };
  std::deque<InFlight> inFlight_;
  // Every recipient the run handled, in list order.
  std::vector<sms::RecipientOutcome> outcomes_;
  std::filesystem::path sendLog_;
  std::string runMessage_;
  std::string runCallback_;
  QElapsedTimer runClock_;
  int64_t nextUpdate_ = 0;
  // Since the service last took a message, or the oldest in flight was
  // written.
  QElapsedTimer sinceTaken_;
  std::chrono::milliseconds stallLimit_{30000};
};
