// The second service's sender window.
#include "sms/surem/uSMSSureM.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "common/AmountText.h"
#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/ScreenCentre.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "sms/PersonalizeMessage.h"
#include "sms/SendLog.h"
#include "sms/SenderParts.h"
#include "sms/SmsMemoFile.h"
#include "sms/surem/SureMRules.h"

namespace {

// The dealer's own account: its settings are never saved.
const char* const kReservedId = "vantorel";
// The group code whose accounts charge through the dealer's cash page.
const char* const kDealerGroup = "K3-5PQ-RT";

// Cuts trailing spaces only, so "ab  " gives "ab" and a name of nothing but spaces gives an empty
// text.
std::string rightTrimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

// Builds the window and its connections. Members such as DataSet, DirectMode and AutoSend are not
// read until the first show, so they can be set after construction. From there showEvent fills in
// the saved values, firstActivation logs in and collects the recipients, SendBtnClick checks and
// sends, and done() saves the settings. settings_ must be initialised before web_, which is read
// from it.
TFormSMSSureM::TFormSMSSureM(AppContext& context, sms::SureMService& service, QWidget* parent)
    : QDialog(parent),
      context_(context),
      service_(service),
      settings_(context.programLogFolder()),
      web_(settings_.sureM()) {
  passKeyReleasesToWindow(this);
  setWindowTitle(QStringLiteral("슈어엠 문자메세지 서비스(SMS & MMS) - 전송장애문의 : ") +
                 cp949::toQString(web_.supportTel));
  centreOnScreen(this);

  connect_ = sms::commandButton(QStringLiteral("접속[&C]"),
                                QStringLiteral("인터넷 서비스에 접속합니다"), this);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), QStringLiteral("종료"), this);
  send_ = sms::commandButton(QStringLiteral("발송[&S]"), QStringLiteral("문자메세지를 발송합니다"),
                             this);
  auto* join = sms::commandButton(QStringLiteral("회원가입"),
                                  QStringLiteral("문자메세지 회원으로 가입합니다"), this);
  auto* change = sms::commandButton(QStringLiteral("회원정보수정"),
                                    QStringLiteral("회원정보를 수정합니다"), this);
  results_ = sms::commandButton(QStringLiteral("발송결과조회"),
                                QStringLiteral("발송결과를 확인합니다"), this);
  auto* load = sms::commandButton(QStringLiteral("메세지불러오기"), {}, this);
  auto* save = sms::commandButton(QStringLiteral("메세지저장하기"), {}, this);
  charge_ = sms::commandButton(QStringLiteral("사용요금충전"),
                               QStringLiteral("요금충전(결재)합니다"), this);
  autoLogin_ = new QCheckBox(QStringLiteral("자동로그인"));
  autoLogin_->setChecked(true);
  const sms::AccountPanel account = sms::makeAccountPanel(this, autoLogin_);
  accountPanel_ = account.panel;
  id_ = account.id;
  password_ = account.password;

  auto* data = new QFormLayout;
  company_ = new QLabel(this);
  balance_ = new QLabel(this);
  callback_ = new QLineEdit(this);
  number_ = new QLineEdit(this);
  // Enabled later for a number typed by hand; SendBtnClick takes the enabled state as the sign to
  // read this box.
  number_->setEnabled(false);
  reserve_ = new QCheckBox(QStringLiteral("예약전송여부"), this);
  date_ = new QDateEdit(this);
  date_->setDisplayFormat(QStringLiteral("yyyy년 M월 d일"));
  time_ = new QTimeEdit(this);
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  date_->hide();
  time_->hide();
  mms_ = new QCheckBox(QStringLiteral("MMS 전송제목"), this);
  subject_ = new QLineEdit(this);
  data->addRow(QStringLiteral("성    명 :"), company_);
  data->addRow(QStringLiteral("충전잔액 :"), balance_);
  data->addRow(QStringLiteral("회신번호 :"), callback_);
  data->addRow(QStringLiteral("전송번호 :"), number_);
  auto* reserveRow = new QHBoxLayout;
  reserveRow->addWidget(reserve_);
  reserveRow->addWidget(date_);
  reserveRow->addWidget(time_);
  data->addRow(reserveRow);
  data->addRow(mms_, subject_);

  const sms::MessageArea area = sms::layOutSender(
      this, {connect_, send_, results_, charge_, join, change, load, save, quit}, accountPanel_,
      data, QStringLiteral("0 Byte"), QStringLiteral(" 전송대상 : 0"));
  memo_ = area.memo;
  length_ = area.length;
  counter_ = area.counter;
  progress_ = area.progress;

  // Sending, results and charging need a login; ConnectBtnClick enables them and loggedOut
  // disables them again.
  send_->setEnabled(false);
  results_->setEnabled(false);
  charge_->setEnabled(false);

  connect(connect_, &QPushButton::clicked, this, &TFormSMSSureM::ConnectBtnClick);
  connect(send_, &QPushButton::clicked, this, &TFormSMSSureM::SendBtnClick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(id_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
  connect(password_, &QLineEdit::returnPressed, this, &TFormSMSSureM::ConnectBtnClick);
  connect(reserve_, &QCheckBox::toggled, this, &TFormSMSSureM::reserveClicked);
  connect(memo_, &QPlainTextEdit::textChanged, this, &TFormSMSSureM::memoChanged);
  connect(load, &QPushButton::clicked, this,
          [this] { sms::loadMessageCommand(memo_, context_.folders().program); });
  connect(save, &QPushButton::clicked, this,
          [this] { sms::saveMessageCommand(memo_, context_.folders().program); });
  connect(join, &QPushButton::clicked, this,
          [this] { openPage(QStringLiteral("/client/vantorel/regist.asp")); });
  connect(change, &QPushButton::clicked, this, [this] { openPage(QStringLiteral("/report")); });
  // The id is read at the click and is the one that logged in, not what the box holds.
  connect(results_, &QPushButton::clicked, this, [this] {
    openPage(QStringLiteral("/client/vantorel/result.asp?usercode=") + cp949::toQString(loginId_));
  });
  // Accounts of another group are turned away with a message. For the others the window closes
  // once the page is opened, so a balance read before the charge is not used for a send.
  connect(charge_, &QPushButton::clicked, this, [this] {
    if (account_.groupCode != kDealerGroup) {
      ShowPlain(QStringLiteral("아이디 인증 정보 오류, 신규 회원가입후 충전 요망"));
      return;
    }
    openPage(QStringLiteral("/client/vantorel/cash.asp?usercode=") + cp949::toQString(loginId_));
    reject();
  });
}

TFormSMSSureM::~TFormSMSSureM() = default;

void TFormSMSSureM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later show must not load the saved values over what the operator has typed.
  if (std::exchange(activated_, true)) return;
  // FormShow: the subject, the saved account, the last message and callback.
  if (!MMSSubject.empty()) subject_->setText(cp949::toQString(MMSSubject));
  const sms::MemberAccount saved = settings_.account();
  autoLogin_->setChecked(saved.autoLogin);
  // Without automatic login the id and password boxes are left alone, even if the settings hold an
  // account.
  if (saved.autoLogin) {
    id_->setText(cp949::toQString(saved.id));
    password_->setText(cp949::toQString(saved.password));
  }
  if (auto text = sms::loadMessageFile(settings_.memoFile())) sms::setMemo(memo_, *text);
  if (CallbackNumber.empty()) callback_->setText(cp949::toQString(saved.callback));
  // Runs from the event loop after this handler has returned, so the login's wait and its message
  // boxes do not hold up the show event.
  QTimer::singleShot(0, this, &TFormSMSSureM::firstActivation);
}

void TFormSMSSureM::firstActivation() {
  // Login comes first because AutoSend at the end depends on the send button it enables.
  if (autoLogin_->isChecked() && !id_->text().isEmpty() && !password_->text().isEmpty())
    ConnectBtnClick();
  else
    id_->setFocus();
  if (!TrimStr(CallbackNumber).empty())
    callback_->setText(cp949::toQString(TrimStr(CallbackNumber)));
  // The caller's message replaces the one showEvent loaded from the file; a blank one leaves that
  // in place.
  if (!TrimStr(InitialMessage).empty()) sms::setMemo(memo_, InitialMessage);
  // Reduced after it was shown in the box; from here on this value serves the send log and tells
  // saveSettings whether the caller gave a number.
  CallbackNumber = DigitsOnly(CallbackNumber);
  list_ = sms::recipientsFor(DataSet, DirectMode, NameField, PhoneField, RecipientName,
                             RecipientPhone, sms::progressOn(progress_, closeAfterRun_));
  progress_->setValue(0);
  counter_->setText(cp949::toQString(sms::counterText(list_, sms::CounterStyle::Tight)));
  // A list cut short ends the start here: neither the box for typing nor the automatic send
  // follows.
  if (!list_.complete) return;
  // Direct mode with neither a field nor a number to take the telephone from, so the operator
  // types it. The counter shows 1 in advance, though the number joins the entries at the send.
  if (DirectMode && PhoneField.empty() && RecipientPhone.empty()) {
    counter_->setText(QStringLiteral(" 전송대상 : 1"));
    number_->setEnabled(true);
    number_->setText(QStringLiteral("01"));
    setTabOrder(callback_, number_);
    number_->setFocus();
    number_->end(false);
  }
  // A failed login has left the button disabled, so nothing is sent automatically then.
  if (AutoSend && send_->isEnabled()) SendBtnClick();
}

// Logs in and switches the window between its two states. A code other than 1 goes to loggedOut
// whether or not there is a text for it; 88 and 99 also clear the password.
void TFormSMSSureM::ConnectBtnClick() {
  const std::string id = TrimStr(sms::editBytes(id_));
  const std::string password = TrimStr(sms::editBytes(password_));
  account_ = {};
  const int code = service_.Login(id, password, account_);
  const QString text = sms::surem::loginText(code);
  if (!text.isEmpty()) ShowPlain(text);
  if (code != sms::suremcode::kOk) {
    loggedOut(code == 88 || code == 99);
    return;
  }
  // Kept apart from the box because sends and web pages must use the id the service accepted.
  loginId_ = id;
  company_->setText(cp949::toQString(account_.company));
  // The code is left unread: when the query fails, the HTTP adapter leaves the balance and price
  // from Login in place.
  service_.Query(id, account_.groupCode, account_.balance, account_.price);
  balance_->setText(AmountText(account_.balance));
  // The disabled connect button doubles as the sign of being logged in, which SendBtnClick reads
  // when it sets the send button again.
  connect_->setEnabled(false);
  send_->setEnabled(true);
  results_->setEnabled(true);
  charge_->setEnabled(true);
  sms::colourAccountBoxes(id_, password_, true);
  accountPanel_->setEnabled(false);
}

void TFormSMSSureM::loggedOut(bool clearPassword) {
  connect_->setEnabled(true);
  send_->setEnabled(false);
  results_->setEnabled(false);
  charge_->setEnabled(false);
  sms::colourAccountBoxes(id_, password_, false);
  // Comes before the focus below, because a box in a disabled panel cannot take it.
  accountPanel_->setEnabled(true);
  if (clearPassword) {
    password_->clear();
    password_->setFocus();
  }
}

void TFormSMSSureM::reserveClicked(bool on) {
  // Each tick proposes the next full hour anew; taking the tick away hides the boxes and keeps
  // their values.
  if (on) {
    const QDateTime next = sms::surem::nextFullHour(context_.now());
    date_->setDate(next.date());
    time_->setTime(next.time());
  }
  date_->setVisible(on);
  time_->setVisible(on);
}

void TFormSMSSureM::memoChanged() {
  // 90 bytes still go as SMS and 91 as MMS. In CP949 a Hangul syllable takes two bytes, so 45 of
  // them fill an SMS. Each edit sets the box again, so a tick made by hand lasts until the next
  // change of the text.
  const bool mms = sms::memoText(memo_).size() > sms::surem::kSmsBytes;
  mms_->setChecked(mms);
  length_->setText(mms ? QStringLiteral("MMS 전송")
                       : QString::number(sms::memoText(memo_).size()) + QStringLiteral(" Byte"));
}

void TFormSMSSureM::openPage(const QString& path) {
  QDesktopServices::openUrl(QUrl(cp949::toQString(web_.web) + path));
}

// Returns false when the send must not go on, either for a time that is not later than now or for
// a no to the question. An SMS takes an 8-digit date and a 6-digit time, 143000 for 14:30; for an
// MMS both are joined into 14 digits in date, and time is left empty.
bool TFormSMSSureM::reservation(bool mms, std::string& date, std::string& time) {
  if (!reserve_->isChecked()) {
    date = mms ? "" : "00000000";
    time = mms ? "" : "000000";
    return true;
  }
  // Rebuilt from hour and minute, so seconds in the box's time play no part.
  const QDateTime at(date_->date(), QTime(time_->time().hour(), time_->time().minute()));
  const QString refusal = sms::surem::reservationRefusal(context_.now(), at);
  if (!refusal.isEmpty()) {
    QApplication::beep();
    ShowPlain(refusal);
    return false;
  }
  if (!AskYesNo(sms::surem::reservationQuestion(at))) return false;
  date = at.toString(QStringLiteral("yyyyMMdd")).toStdString();
  time = at.toString(QStringLiteral("HHmm")).toStdString() + "00";
  if (mms) {
    date += time;
    time.clear();
  }
  return true;
}

// Checks first and sends afterwards: the refusals return before sending_ is set, with the window
// still open for a correction. Once the run has started there is no return before its end, where
// sending_ is cleared and the window closed.
void TFormSMSSureM::SendBtnClick() {
  // The run below processes events, so a second call could otherwise start before the first has
  // ended.
  if (sending_) return;
  // The typed number joins this press's entries only: a refused press
  // leaves nothing behind to be sent twice.
  std::deque<sms::Recipient> entries = list_.entries;
  if (DirectMode && number_->isEnabled()) {
    const std::string digits = DigitsOnly(sms::editBytes(number_));
    if (digits.size() < 6) {
      ShowPlain(QStringLiteral("발송할 전송번호를 입력해주십시오."));
      number_->setFocus();
      return;
    }
    entries.push_back({cp949::fromUtf8Lossy("직접전송"), digits, {}});
  }
  if (entries.empty()) {
    QApplication::beep();
    ShowPlain(QStringLiteral("발송할 고객 전화번호가 없습니다"));
    return;
  }
  if (memo_->toPlainText().isEmpty()) {
    QApplication::beep();
    ShowPlain(QStringLiteral("보낼 메세지가 없습니다. 확인 요망."));
    return;
  }
  const std::string callback = DigitsOnly(sms::editBytes(callback_));
  callback_->setText(QString::fromStdString(callback));
  // Direct mode may go without a callback number; a list needs at least six digits.
  if (!DirectMode && callback.size() < 6) {
    ShowPlain(QStringLiteral("회신번호를 정확히 입력해 주세요. 입력요망"));
    return;
  }
  // Split once, as the parts are the same for each entry; an MMS takes the unsplit digits.
  const auto callbackParts =
      sms::surem::SplitPhoneNumber(callback).value_or(std::array<std::string, 3>{});
  const bool mms = mms_->isChecked();
  std::string subject = sms::editBytes(subject_);
  // Cuts leading spaces. In a subject of nothing but spaces no other character is found, so the
  // whole is erased and counts as missing below.
  subject.erase(0, subject.find_first_not_of(' ') == std::string::npos
                       ? subject.size()
                       : subject.find_first_not_of(' '));
  if (mms && subject.empty()) {
    if (!DirectMode) {
      ShowInfo(QStringLiteral("MMS 전송 제목을 입력하세요. 확인요망"));
      subject_->setFocus();
      return;
    }
    subject = callback + cp949::fromUtf8Lossy(" 메세지");
  }
  // Uses the amounts the service last reported. At balance 1000 and price 30 the count is 33, so
  // 33 entries pass and 34 are refused. Without a price above 0 there is no count and the send
  // stops.
  const auto affordable = sms::surem::affordableCount(account_.balance, account_.price);
  if (!affordable) {
    ShowPlain(QStringLiteral("건당 요금을 알 수 없어 발송할 수 없습니다. 재접속 요망"));
    return;
  }
  if (*affordable < int64_t(entries.size())) {
    ShowPlain(sms::surem::shortageText(*affordable, entries.size()));
    return;
  }
  std::string date, time;
  // Asked last, so the operator confirms a reservation only for a send that passed the other
  // checks.
  if (!reservation(mms, date, time)) return;

  sending_ = true;
  send_->setEnabled(false);
  progress_->setRange(0, int(entries.size()));
  const std::string message = sms::memoText(memo_);
  const std::string open = cp949::fromUtf8Lossy("[[");
  int64_t sent = 0, failed = 0;
  int lastCode = 0;
  while (!entries.empty()) {
    const sms::Recipient entry = entries.front();
    entries.pop_front();
    const std::string name = rightTrimmed(entry.name);
    // Starts from the untouched message for each entry, so one customer's name cannot carry over
    // to the next. A text without [[ skips the filling in.
    std::string text =
        message.find(open) == std::string::npos
            ? message
            : sms::PersonalizeMessage(message, name, entry.birth, context_.now().date());
    text += "\r\n";
    // Counts the entries handed over, failed ones included; failed then tells how many of them got
    // a code that does not count as sent.
    ++sent;
    // A number too short to split (a typed six-digit one) goes with empty
    // parts, and the service answers for it; never with another entry's.
    const auto phone =
        sms::surem::SplitPhoneNumber(entry.phone).value_or(std::array<std::string, 3>{});
    if (mms) {
      lastCode = service_.SendMMS(
          {loginId_, account_.groupCode, entry.phone, callback, subject, text, date});
    } else {
      // Sets id, company and group code in the order they are declared; dept keeps its default.
      sms::SureMSms sms{loginId_, account_.company, account_.groupCode};
      std::copy(phone.begin(), phone.end(), sms.phone);
      sms.name = name;
      std::copy(callbackParts.begin(), callbackParts.end(), sms.callback);
      sms.message = text;
      sms.date = date;
      sms.time = time;
      // Both amounts are passed by reference, so the balance shown after the run follows the
      // service's answers.
      lastCode = service_.SendSMS(sms, account_.balance, account_.price);
    }
    if (!sms::surem::sentCode(lastCode)) ++failed;
    progress_->setValue(int(sent));
    // Lets the progress bar repaint while keyboard and mouse input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  balance_->setText(AmountText(account_.balance));
  send_->setEnabled(!connect_->isEnabled());
  progress_->setValue(0);
  // Direct mode is silent on success and explains the code on failure; a list ends with the counts
  // and a log.
  if (DirectMode) {
    if (!sms::surem::sentCode(lastCode)) ShowInfo(sms::surem::SendResultText(lastCode, mms));
  } else {
    ShowPlain(
        QStringLiteral(
            "발송건수 : %1건\r\n실패건수 : %2건\r\n\r\n문자메세지를 이용해 주셔서 감사합니다.")
            .arg(sent)
            .arg(failed));
    sendLog_ = sms::sendLogFile(context_.dataLogFolder(), context_.now());
    std::error_code ignored;  // a folder that cannot be made fails the write below
    std::filesystem::create_directories(sendLog_.parent_path(), ignored);
    // The log gets the message as it was before names were filled in. A failed write is reported,
    // but the messages are out and the window closes as usual.
    if (!sms::WriteStringToFile(sms::sendLogText(sent, CallbackNumber, message), sendLog_))
      ShowError(QStringLiteral("파일을 저장하지 못했습니다 : ") +
                QString::fromStdString(sendLog_.string()));
  }
  // Reflects the last entry alone, so for a list it does not tell of earlier failures.
  Sent = sms::surem::sentCode(lastCode);
  // Must come before reject(), because done() refuses to close while this is set.
  sending_ = false;
  reject();
}

void TFormSMSSureM::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 && event->modifiers() & Qt::AltModifier) {
    ShowPlain(QStringLiteral("남은잔액 : ") + AmountText(account_.balance));
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TFormSMSSureM::saveSettings() {
  const std::string id = TrimStr(sms::editBytes(id_));
  const std::string password = TrimStr(sms::editBytes(password_));
  // For the reserved id neither the account nor the message is written; the automatic login and
  // the callback below do not depend on the id.
  if (id != kReservedId) {
    settings_.saveAccount(id, password);
    // Noted for a complete account used with a list, not in direct mode.
    if (!DirectMode && !id.empty() && !password.empty()) settings_.noteListAccount(id);
    sms::saveMessageFile(settings_.memoFile(), sms::memoLines(memo_));
  }
  settings_.saveAutoLogin(autoLogin_->isChecked());
  // With a number from the caller the box may hold that one, so the saved callback is left alone.
  if (CallbackNumber.empty()) settings_.saveCallback(sms::editBytes(callback_));
}

void TFormSMSSureM::done(int result) {
  // There is no stop: a run ends before the window closes.
  if (sending_) {
    // The request to close goes no further here; the run itself calls reject() at its end.
    closeAfterRun_ = true;
    return;
  }
  // Set without a run too, since the progress handler of the recipient list was given this flag.
  closeAfterRun_ = true;
  saveSettings();
  QDialog::done(result);
}
