// The TCP sender window.
#include "sms/asian/uSMSSend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/AppContext.h"
#include "common/ScreenCentre.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "sms/asian/AsianConnection.h"
#include "sms/asian/AsianProtocol.h"
#include "sms/asian/AsianSendRules.h"
#include "sms/SendLog.h"
#include "sms/SenderParts.h"
#include "sms/SmsMemoFile.h"
#include "sms/asian/uMemberJoin.h"
#include "sms/asian/uMemberSearch.h"
#include "sms/asian/uMemberUpdate.h"
#include "sms/asian/xDataProcess.h"

namespace {

// Logs in to the TCP message service, sends a text to the recipients of a list and records the
// outcome for each. The login reply and the finished list may come in either order, and sending
// opens once both are there. A run is driven by runTimer_: runStep writes messages through
// sendNext, confirmSent matches them with the acknowledged bytes, and finishRun closes the run
// however it ends. stop_ both ends a run early and marks a closing connection as expected, while
// closing_ makes the window close after the run.
constexpr int kKeepAliveMs = 45000;
// Counted in QString characters, not bytes: 112 Hangul syllables take 224 bytes in CP949.
constexpr int kMemoCharacters = 112;
// The longest stretch a run sends without returning to the event loop.
constexpr int kSliceMs = 10;
// The most messages written and not yet acknowledged by the service: what a
// connection lost meanwhile leaves uncertain stays small.
constexpr size_t kInFlight = 64;

}  // namespace

// The signals are wired before the saved message is loaded at the end, so loading it also updates
// the byte count through textChanged. Connecting is left to firstActivation, after the window is
// shown.
TFormSMSSend::TFormSMSSend(AppContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      settings_(context.programLogFolder()),
      service_(settings_.asian()),
      connection_(new sms::AsianConnection(this)) {
  setWindowTitle(QStringLiteral("아시안 문자메세지 - 서비스 중지 예정"));
  centreOnScreen(this);

  connect_ = sms::commandButton(QStringLiteral("접속[&C]"), {}, this);
  quit_ = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);
  send_ = sms::commandButton(QStringLiteral("발송[&S]"), {}, this);
  test_ = sms::commandButton(
      QStringLiteral("테스트발송[&T]"),
      QStringLiteral(
          "회신전화번호로 문자메세지 1건을 발송합니다.\r\n경우에 따라 5분후에 도착할 수 있습니다"),
      this);
  auto* load = sms::commandButton(QStringLiteral("메세지불러오기"), {}, this);
  auto* save = sms::commandButton(QStringLiteral("메세지저장하기"), {}, this);
  auto* join =
      sms::commandButton(QStringLiteral("회원가입"), QStringLiteral("아시안소프트 회원가입"), this);
  auto* change =
      sms::commandButton(QStringLiteral("회원정보수정"), QStringLiteral("회원정보수정"), this);
  auto* findId = sms::commandButton(QStringLiteral("ID,비밀번호찾기"),
                                    QStringLiteral("회원ID, 비밀번호찾기"), this);
  const sms::AccountPanel account = sms::makeAccountPanel(this);
  accountPanel_ = account.panel;
  id_ = account.id;
  password_ = account.password;

  auto* data = new QFormLayout;
  callback_ = new QLineEdit(this);
  data->addRow(QStringLiteral("회신전화 :"), callback_);
  auto addLabel = [this, data](const QString& caption) {
    auto* label = new QLabel(this);
    data->addRow(caption, label);
    return label;
  };
  name_ = addLabel(QStringLiteral("성    명 :"));
  telephone_ = addLabel(QStringLiteral("전화번호   :"));
  company_ = addLabel(QStringLiteral("상 호 명 :"));
  address_ = addLabel(QStringLiteral("주    소 :"));
  remaining_ = addLabel(QStringLiteral("남은건수 :"));
  expiry_ = addLabel(QStringLiteral("계약만료일 :"));
  elapsed_ = addLabel(QStringLiteral("진행시간   :"));
  left_ = addLabel(QStringLiteral("남은시간   :"));
  email_ = new QLabel(this);
  email_->hide();

  const sms::MessageArea area = sms::layOutSender(
      this, {connect_, send_, test_, join, change, findId, load, save, quit_}, accountPanel_, data,
      QStringLiteral("0byte"), QStringLiteral(" 전송 대상 : 0"));
  memo_ = area.memo;
  length_ = area.length;
  counter_ = area.counter;
  progress_ = area.progress;
  memo_->installEventFilter(this);

  keepAlive_ = new QTimer(this);
  keepAlive_->setInterval(kKeepAliveMs);
  runTimer_ = new QTimer(this);
  // An interval of 0 fires whenever the event loop has worked off its waiting events, so a run
  // goes on at full speed while the window still reacts.
  runTimer_->setInterval(0);
  waitTimer_ = new QTimer(this);
  waitTimer_->setInterval(1000);
  QObject::connect(waitTimer_, &QTimer::timeout, this, [] { StepProgress(); });

  send_->setEnabled(false);
  test_->setEnabled(false);
  clearAccount();

  QObject::connect(connect_, &QPushButton::clicked, this, &TFormSMSSend::ConnectBtnClick);
  QObject::connect(send_, &QPushButton::clicked, this, &TFormSMSSend::SendBtnClick);
  QObject::connect(test_, &QPushButton::clicked, this, &TFormSMSSend::TestSendBtnClick);
  QObject::connect(quit_, &QPushButton::clicked, this, &TFormSMSSend::QuitClick);
  QObject::connect(load, &QPushButton::clicked, this,
                   [this] { sms::loadMessageCommand(memo_, context_.folders().program); });
  QObject::connect(save, &QPushButton::clicked, this,
                   [this] { sms::saveMessageCommand(memo_, context_.folders().program); });
  QObject::connect(password_, &QLineEdit::returnPressed, this, &TFormSMSSend::ConnectBtnClick);
  // The member windows run modally and use connections of their own, so this window's connection
  // is not shared with them.
  QObject::connect(join, &QPushButton::clicked, this,
                   [this] { TfmMemberJoin(context_, this).exec(); });
  QObject::connect(change, &QPushButton::clicked, this,
                   [this] { TfmMemberUpdate(context_, this).exec(); });
  QObject::connect(findId, &QPushButton::clicked, this,
                   [this] { TfmMemberSearch(context_, this).exec(); });
  QObject::connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = memo_->toPlainText();
    // Cutting the text emits textChanged again, and that nested call sets the length. With 120
    // characters pasted, the first call cuts to 112 and returns, and the second shows the size.
    if (text.size() > kMemoCharacters) {
      memo_->setPlainText(text.left(kMemoCharacters));
      memo_->moveCursor(QTextCursor::End);
      return;
    }
    length_->setText(QString::number(sms::memoText(memo_).size()) + QStringLiteral("byte"));
  });
  QObject::connect(keepAlive_, &QTimer::timeout, this, &TFormSMSSend::keepAlive);
  QObject::connect(runTimer_, &QTimer::timeout, this, &TFormSMSSend::runStep);
  QObject::connect(connection_, &sms::AsianConnection::connected, this, [this] {
    // From the login request until code 0, a close by the server is expected.
    stop_ = true;
    connection_->send(sms::asian::loginRequest(sms::editBytes(id_), sms::editBytes(password_)));
    keepAlive_->start();
  });
  QObject::connect(connection_, &sms::AsianConnection::lineReceived, this,
                   &TFormSMSSend::handleLine);
  QObject::connect(connection_, &sms::AsianConnection::failed, this,
                   &TFormSMSSend::connectionFailed);
  QObject::connect(connection_, &sms::AsianConnection::closedByServer, this,
                   &TFormSMSSend::connectionClosed);

  // FormShow: the saved account and the last message.
  const sms::MemberAccount saved = settings_.account();
  id_->setText(cp949::toQString(saved.id));
  password_->setText(cp949::toQString(saved.password));
  if (auto text = sms::loadMessageFile(settings_.memoFile())) sms::setMemo(memo_, *text);
}

TFormSMSSend::~TFormSMSSend() = default;

void TFormSMSSend::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // exchange() returns the old flag, so showing the window again does not repeat the first
  // activation. The timer lets the show event finish before connecting and list building begin.
  if (std::exchange(activated_, true)) return;
  QTimer::singleShot(0, this, &TFormSMSSend::firstActivation);
}

// With a saved account the connecting starts first and the list is built meanwhile. A given
// callback number is set here, before the login reply, which fills that edit only when it is
// blank. A given message replaces the one loaded from the last session.
void TFormSMSSend::firstActivation() {
  if (!id_->text().isEmpty() && !password_->text().isEmpty()) ConnectBtnClick();
  if (!TrimStr(CallbackNumber).empty())
    callback_->setText(cp949::toQString(TrimStr(CallbackNumber)));
  if (!TrimStr(InitialMessage).empty()) sms::setMemo(memo_, InitialMessage);
  buildList();
}

// An incomplete list leaves listReady_ false, which keeps the send button disabled while the test
// button depends on the login alone.
void TFormSMSSend::buildList() {
  list_ = sms::recipientsFor(DataSet, DirectMode, NameField, PhoneField, RecipientName,
                             RecipientPhone, sms::progressOn(progress_, closing_));
  progress_->setValue(0);
  counter_->setText(cp949::toQString(sms::counterText(list_, sms::CounterStyle::Spaced)));
  listReady_ = list_.complete;
  updateSendButtons();
}

void TFormSMSSend::ConnectBtnClick() {
  // Return in the password edit also leads here, so an open or starting connection must be left
  // alone.
  if (connection_->isConnected() || connection_->isConnecting()) return;
  stop_ = false;
  connect_->setEnabled(false);
  sms::colourAccountBoxes(id_, password_, true);
  accountPanel_->setEnabled(false);
  ShowProgress(0, 60, QStringLiteral("접속중 입니다"),
               QStringLiteral("아시안소프트 인증서버에 접속중 입니다"));
  waitTimer_->start();
  connection_->open(cp949::toQString(service_.host), service_.port);
}

// The running waitTimer_ is the sign that this window has a waiting window up. Handlers can
// therefore call this at any time, and only the first call after a wait hides it.
void TFormSMSSend::endWait() {
  if (!waitTimer_->isActive()) return;
  waitTimer_->stop();
  HideProgress();
}

void TFormSMSSend::handleLine(const std::string& line) {
  const std::string name = sms::asian::replyName(line);
  if (name == "ci") {
    // Not logged in with the connect button disabled means that a login is still pending. An "mm"
    // line is let pass even then.
    handleLogin(line);
  } else if (!loggedIn_ && !connect_->isEnabled() && name != "mm") {
    // Waiting for the login's answer, anything else leaves the window stuck.
    refuseLogin(unknownReplyText());
  }
}

QString TFormSMSSend::unknownReplyText() {
  return QStringLiteral(
      "서버에서 알 수 없는 응답이 왔습니다.\r\n잠시후 다시 접속해 주세요.");
}

// The connection and its timer are ended before the box is shown, so nothing more arrives from the
// refused login while the user reads it.
void TFormSMSSend::refuseLogin(const QString& text) {
  endWait();
  connection_->abort();
  keepAlive_->stop();
  stop_ = true;
  QApplication::beep();
  ShowPlain(text);
  loggedOut();
}

void TFormSMSSend::handleLogin(const std::string& line) {
  endWait();
  const sms::asian::LoginReply reply = sms::asian::parseLoginReply(line);
  remainingCount_ = reply.remaining;
  if (reply.code == '0') {
    name_->setText(cp949::toQString(reply.name));
    telephone_->setText(cp949::toQString(reply.telephone));
    company_->setText(cp949::toQString(reply.company));
    address_->setText(cp949::toQString(reply.address));
    email_->setText(cp949::toQString(reply.email));
    expiry_->setText(cp949::toQString(reply.expiry));
    remaining_->setText(sms::asian::remainingText(remainingCount_));
    if (callback_->text().trimmed().isEmpty())
      callback_->setText(cp949::toQString(reply.telephone));
    loggedIn_ = true;
    updateSendButtons();
    callback_->setFocus();
    // From here on a close by the server is unexpected, and connectionClosed tells the user about
    // it.
    stop_ = false;
    return;
  }
  const QString text =
      sms::asian::loginFailureText(reply.code, reply.expiry, id_->text(), service_);
  // loginFailureText gives an empty text for a code it has no message for; the general one stands
  // in.
  refuseLogin(text.isEmpty() ? unknownReplyText() : text);
}

// The enabled connect button also tells handleLine that no login is pending. The panel is enabled
// before the focus is set, since a disabled edit can't take it.
void TFormSMSSend::loggedOut() {
  loggedIn_ = false;
  connect_->setEnabled(true);
  updateSendButtons();
  sms::colourAccountBoxes(id_, password_, false);
  accountPanel_->setEnabled(true);
  password_->setFocus();
}

void TFormSMSSend::clearAccount() {
  for (QLabel* label : {name_, telephone_, company_, address_, remaining_, expiry_, email_})
    label->clear();
}

// Both loggedIn_ and listReady_ lead here when they change, so their order doesn't matter. Logged
// in with the list unfinished, for example, gives test enabled and send disabled.
void TFormSMSSend::updateSendButtons() {
  const bool ready = loggedIn_ && listReady_ && !sending_;
  send_->setEnabled(ready);
  test_->setEnabled(loggedIn_ && !sending_);
}

void TFormSMSSend::connectionFailed() {
  endWait();
  keepAlive_->stop();
  // During a run finishRun does the logging out and shows the one message, so this handler must
  // not add its own.
  if (sending_) {
    finishRun(sms::asian::RunEnd::Dropped);  // tells the end of the run, once
    return;
  }
  stop_ = true;
  QApplication::beep();
  ShowPlain(QStringLiteral("접속오류 잠시후 다시 접속해 주세요."));
  loggedOut();
}

void TFormSMSSend::connectionClosed() {
  endWait();
  keepAlive_->stop();
  if (sending_) {
    finishRun(sms::asian::RunEnd::Dropped);
    return;
  }
  // A close that followed a stop or fell within the login is not told; the window just returns to
  // the logged-out state.
  if (!stop_) {
    QApplication::beep();
    ShowPlain(QStringLiteral("서버와 접속이 끊어 졌습니다"));
  }
  loggedOut();
  clearAccount();
}

void TFormSMSSend::keepAlive() {
  // A run keeps the connection busy by itself, and a keep-alive written in between would add bytes
  // that belong to no message.
  if (!sending_ && connection_->isConnected()) connection_->send(sms::asian::keepAliveRequest());
}

void TFormSMSSend::SendBtnClick() {
  if (sending_ || !listReady_) return;
  const QString refusal = sms::asian::runRefusal(
      list_.entries.size(), remainingCount_, remaining_->text(), memo_->toPlainText().isEmpty());
  if (!refusal.isEmpty()) {
    QApplication::beep();
    ShowPlain(refusal);
    return;
  }
  sending_ = true;
  stop_ = false;
  sentCount_ = 0;
  handled_ = 0;
  inFlight_.clear();
  outcomes_.clear();
  // The list shrinks as messages go out, so its size is kept for the progress range and the time
  // estimate. The message and callback number are copied likewise: edits made during the run don't
  // change what later recipients get.
  runTotal_ = list_.entries.size();
  runMessage_ = sms::memoText(memo_);
  runCallback_ = DigitsOnly(sms::editBytes(callback_));
  updateSendButtons();
  keepAlive_->stop();
  progress_->setRange(0, int(runTotal_));
  progress_->setValue(0);
  runClock_.start();
  // Zero makes the first message update the times at once.
  nextUpdate_ = 0;
  runTimer_->start();
}

void TFormSMSSend::showTimes() {
  const int64_t elapsed = runClock_.elapsed() / 1000;
  elapsed_->setText(sms::asian::clockText(elapsed));
  // Before anything is handled there is no pace to estimate the remaining time from.
  if (handled_ > 0)
    left_->setText(
        sms::asian::clockText(sms::asian::remainingSeconds(elapsed, runTotal_, handled_)));
}

// The order of the checks matters. A lost link ends the run first; acknowledgements are counted
// before the stall test, so one that has just come in restarts the clock; only then may a new
// message be written. With 64 messages in flight the step returns, and once one is acknowledged
// the next step has room for one more.
void TFormSMSSend::runStep() {
  // Messages go out in slices of a few milliseconds; between slices the
  // window repaints and "종료[&X]" and the socket's events are handled.
  QElapsedTimer slice;
  slice.start();
  do {
    const sms::AsianConnection::Link link = connection_->link();
    if (link == sms::AsianConnection::Link::Gone) {
      finishRun(sms::asian::RunEnd::Dropped);
      return;
    }
    confirmSent();
    // sinceTaken_ runs from the last acknowledgement, or from the first message written with none
    // in flight. A slow but moving connection therefore doesn't count as stalled.
    if (!inFlight_.empty() && sinceTaken_.hasExpired(stallLimit_.count())) {
      finishRun(sms::asian::RunEnd::Stalled);
      return;
    }
    // The next step, after the event loop, looks again.
    if (link == sms::AsianConnection::Link::Busy || inFlight_.size() >= kInFlight) return;
    if (stop_ || list_.entries.empty()) {
      // A run ends when the service has acknowledged every message.
      if (inFlight_.empty()) finishRun(sms::asian::RunEnd::Completed);
      return;
    }
    // False means that the run has ended or is only waiting for acknowledgements, so this step
    // must not write more.
    if (!sendNext()) return;
  } while (slice.elapsed() < kSliceMs);
}

// Takes one recipient off the list and adds exactly one entry to outcomes_ for it. Returns whether
// the step may go on.
bool TFormSMSSend::sendNext() {
  // The times are redrawn about once a second, however many messages go out.
  if (runClock_.elapsed() >= nextUpdate_) {
    showTimes();
    nextUpdate_ = runClock_.elapsed() + 1000;
  }
  progress_->setValue(progress_->value() + 1);
  // remainingCount_ falls only on acknowledgement, so messages in flight must be taken off. With
  // 10 left and 10 in flight the result is 0 and no eleventh is written.
  if (remainingCount_ - int64_t(inFlight_.size()) <= 0) {
    // The run ends once the messages in flight are acknowledged; no step
    // runs while the message is shown.
    stop_ = true;
    runTimer_->stop();
    ShowPlain(sms::asian::noMessagesLeftText(service_));
    // The connection may have dropped while the box was open and finishRun already been called, in
    // which case the timer must stay off.
    if (sending_) runTimer_->start();
    return false;
  }
  const sms::Recipient recipient = list_.entries.front();
  list_.entries.pop_front();
  ++handled_;
  // Recorded as not sent beforehand, so an empty number or a failed write needs no correction; a
  // written message is raised to unconfirmed below.
  outcomes_.push_back({recipient, sms::Outcome::NotSent});
  if (recipient.phone.empty()) return true;
  const std::string text = sms::asian::messageFor(runMessage_, recipient, context_.now().date());
  if (!connection_->send(sms::asian::sendRequest(recipient.phone, runCallback_, text))) {
    finishRun(sms::asian::RunEnd::Dropped);
    return false;
  }
  // Its bytes left: whether the connection lasts is asked by the next step,
  // and a service closing at once may have read them.
  if (inFlight_.empty()) sinceTaken_.start();
  // The end is the connection's byte total after this message, which confirmSent compares with the
  // acknowledged total.
  inFlight_.push_back({connection_->bytesWritten(), outcomes_.size() - 1});
  outcomes_.back().outcome = sms::Outcome::Unconfirmed;
  return true;
}

// Messages are acknowledged in the order written, so the loop stops at the first one not fully
// covered. With ends at 300, 400 and 500 and 450 bytes acknowledged, the first two are confirmed
// and the third waits.
void TFormSMSSend::confirmSent() {
  const uint64_t acknowledged = connection_->bytesAcknowledged();
  while (!inFlight_.empty() && inFlight_.front().end <= acknowledged) {
    // The line took it; this service never confirms a message itself.
    outcomes_[inFlight_.front().outcome].outcome = sms::Outcome::HandedOver;
    inFlight_.pop_front();
    --remainingCount_;
    ++sentCount_;
    sinceTaken_.start();
  }
  remaining_->setText(sms::asian::remainingText(remainingCount_));
}

// The timer is stopped and sending_ cleared first, because the boxes below let events in and
// closing the window is put off while sending_ is set. The counts are settled before the log and
// the final text use them.
void TFormSMSSend::finishRun(sms::asian::RunEnd end) {
  const bool dropped = end != sms::asian::RunEnd::Completed;
  endWait();
  runTimer_->stop();
  sending_ = false;
  // Messages written that the service had not acknowledged when the
  // connection ended stay unconfirmed: they may have arrived.
  confirmSent();
  const size_t unconfirmed = inFlight_.size();
  inFlight_.clear();
  // Recipients not reached are added, so the log covers the whole run. They also stay in list_,
  // where a later run takes them up.
  for (const sms::Recipient& r : list_.entries) outcomes_.push_back({r, sms::Outcome::NotSent});
  if (dropped) {
    // The connection is ended here, so its close tells nothing more.
    stop_ = true;
    connection_->abort();
    keepAlive_->stop();
    loggedOut();
    clearAccount();
  } else if (connection_->isConnected()) {
    keepAlive_->start();
  }
  left_->setText(QStringLiteral("00:00:00"));
  updateSendButtons();
  progress_->setValue(0);
  // In DirectMode no log is written. Otherwise a failed log leaves the file name out of the final
  // text.
  const bool logged = DirectMode || writeSendLog();
  // What is neither handed over nor unconfirmed was not sent: of 100 outcomes with 60 sent and 5
  // unconfirmed, 35 remain.
  const sms::asian::RunCounts counts{sentCount_, unconfirmed,
                                     outcomes_.size() - size_t(sentCount_) - unconfirmed};
  const QString logFile =
      logged && !DirectMode ? QString::fromStdString(sendLog_.string()) : QString();
  const int64_t stallSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(stallLimit_).count();
  if (dropped) {
    QApplication::beep();
    ShowPlain(sms::asian::runEndText(end, counts, logFile, stallSeconds));
    return;
  }
  if (DirectMode) {
    // Sent tells whether at least one message was handed over. With sending_ already false,
    // QuitClick closes the window at once.
    Sent = sentCount_ > 0;
    QuitClick();
    return;
  }
  if (closing_) {
    reject();
    return;
  }
  QApplication::beep();
  ShowPlain(sms::asian::runEndText(end, counts, {}, stallSeconds));
}

// Writes a summary followed by the recipients' outcomes. A failed write is told here, and the
// false result keeps finishRun from naming the file.
bool TFormSMSSend::writeSendLog() {
  sendLog_ = sms::sendLogFile(context_.dataLogFolder(), context_.now());
  std::error_code ignored;  // a folder that cannot be made fails the write below
  std::filesystem::create_directories(sendLog_.parent_path(), ignored);
  const std::string text = sms::sendLogText(sentCount_, TrimStr(CallbackNumber), runMessage_) +
                           "\r\n" + sms::recipientLogLines(outcomes_);
  if (sms::WriteStringToFile(text, sendLog_)) return true;
  ShowError(QStringLiteral("파일을 저장하지 못했습니다 : ") +
            QString::fromStdString(sendLog_.string()));
  return false;
}

// The callback number serves as both recipient and sender, so the test comes back to the user. It
// needs a login but no list.
void TFormSMSSend::TestSendBtnClick() {
  if (remainingCount_ <= 0) {
    ShowPlain(sms::asian::noMessagesLeftText(service_));
    return;
  }
  send_->setEnabled(false);
  test_->setEnabled(false);
  const std::string callback = DigitsOnly(sms::editBytes(callback_));
  const std::string text =
      sms::asian::testMessage(sms::memoText(memo_), cp949::fromQStringLossy(name_->text()));
  keepAlive_->stop();
  const bool written = connection_->send(sms::asian::sendRequest(callback, callback, text));
  // Stopping and restarting the timer begins a full 45 seconds again after this request.
  if (connection_->isConnected()) keepAlive_->start();
  updateSendButtons();
  if (!written) {
    QApplication::beep();
    ShowPlain(QStringLiteral("서버와 접속이 끊어 졌습니다"));
    return;
  }
  // A test is counted once written, without waiting for the acknowledgement that a run's messages
  // need.
  --remainingCount_;
  remaining_->setText(sms::asian::remainingText(remainingCount_));
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  // The message is saved in the program folder under the executable's name: "sender.exe" gives
  // "sender.sms".
  const auto file = context_.folders().program / (program.toStdString() + ".sms");
  if (!sms::saveMessageFile(file, sms::memoLines(memo_)))
    ShowError(QStringLiteral("파일을 저장하지 못했습니다 : ") +
              QString::fromStdString(file.string()));
  QApplication::beep();
  ShowPlain(sms::asian::testSentText());
}

// During a run this only asks for the end: runStep sees stop_, waits for the messages in flight
// and calls finishRun, which takes down the waiting window.
void TFormSMSSend::QuitClick() {
  stop_ = true;
  closing_ = true;
  // A run ends after its current message and closes the window then.
  if (sending_) {
    ShowProgress(0, 80, QStringLiteral("문자메세지 발송 중단"),
                 QStringLiteral("문자메세지 발송을 중단 중입니다. 잠시 기다려 주십시요."));
    waitTimer_->start();
    return;
  }
  reject();
}

bool TFormSMSSend::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the key from reaching the memo.
  if (watched == memo_ && sms::swallowedMessageKey(event)) return true;
  return QDialog::eventFilter(watched, event);
}

// accept() and reject() both come through here. During a run the close is put off, and finishRun
// rejects again after a completed run, by then with sending_ false.
void TFormSMSSend::done(int result) {
  if (sending_) {
    stop_ = true;
    closing_ = true;
    return;
  }
  closing_ = true;
  endWait();
  runTimer_->stop();
  keepAlive_->stop();
  connection_->abort();
  const std::string id = TrimStr(sms::editBytes(id_));
  // Under the service's reserved id neither the account nor the message is saved, so the files of
  // the last session stay as they were.
  if (id != service_.reservedId) {
    settings_.saveAccount(id, sms::editBytes(password_));
    sms::saveMessageFile(settings_.memoFile(), sms::memoLines(memo_));
  }
  QDialog::done(result);
}
