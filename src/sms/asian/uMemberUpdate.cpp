// The change-details window.
#include "sms/asian/uMemberUpdate.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/edit/PasswordEcho.h"
#include "platform/CodePage.h"
#include "sms/asian/AsianConnection.h"
#include "sms/asian/AsianProtocol.h"
#include "sms/asian/MemberChecks.h"
#include "sms/SenderParts.h"

// Changes an account's details in two steps on one connection. ConnectClick sends the id and
// password from the upper panel; a good "ci" reply fills the lower panel and opens it for editing.
// ChangeClick then checks the edits and sends them, and the "cu" reply closes the window or
// reports failure. A refused login or a lost connection leads to loggedOut(), which opens the
// upper panel again.
TfmMemberUpdate::TfmMemberUpdate(AppContext& context, QWidget* parent)
    : MemberWindow(context, parent) {
  setWindowTitle(QStringLiteral("회원정보수정"));
  upper_ = new QWidget(this);
  auto* top = new QFormLayout(upper_);
  id_ = sms::addField(top, QStringLiteral("회  원  I  D :"), 15, upper_);
  password_ = sms::addField(top, QStringLiteral("비밀번호 :"), 15, upper_);
  sms::makeAccountBox(id_, false);
  sms::makeAccountBox(password_, true);
  lower_ = new QWidget(this);
  auto* bottom = new QFormLayout(lower_);
  newPassword_ = sms::addField(bottom, QStringLiteral("비밀번호변경 :"), 15, lower_);
  again_ = sms::addField(bottom, QStringLiteral("비밀번호확인 :"), 15, lower_);
  bottom->addRow(new QLabel(QStringLiteral("최소 네자를 사용해야 하며 소문자(a-z)및 숫자(0-9)를 "
                                           "사용할 수 있으나 \r\n공백은 사용할 수 없습니다."),
                            lower_));
  member_ = sms::addMemberEdits(bottom, lower_);
  for (QLineEdit* box : {newPassword_, again_}) {
    box->setValidator(sms::member::passwordValidator(box));
    maskWithAsterisks(box);
  }
  // The lower panel stays closed until the account has been read, since its edits are filled from
  // that reply.
  lower_->setEnabled(false);
  connect_ = sms::commandButton(QStringLiteral("접속[&C]"), {}, this);
  change_ = sms::commandButton(QStringLiteral("변경[&S]"), {}, this);
  change_->setEnabled(false);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(upper_);
  layout->addWidget(lower_);
  for (QPushButton* b : {connect_, change_, quit}) layout->addWidget(b);
  connect(connect_, &QPushButton::clicked, this, &TfmMemberUpdate::ConnectClick);
  connect(password_, &QLineEdit::returnPressed, this, &TfmMemberUpdate::ConnectClick);
  connect(change_, &QPushButton::clicked, this, &TfmMemberUpdate::ChangeClick);
  connect(member_.email, &QLineEdit::returnPressed, this, &TfmMemberUpdate::ChangeClick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// The account edits are locked while the request is out, so the password copied by handleLine is
// the one that was sent.
void TfmMemberUpdate::ConnectClick() {
  connect_->setEnabled(false);
  sms::colourAccountBoxes(id_, password_, true);
  upper_->setEnabled(false);
  repaint();
  exchange(sms::asian::memberReadRequest(sms::editBytes(id_), sms::editBytes(password_)));
}

void TfmMemberUpdate::ChangeClick() {
  // Only an email refusal leads to the email edit; the others concern the password pair and lead
  // to its first edit.
  if (auto refusal = sms::member::changeRefusal(
          sms::editBytes(newPassword_), sms::editBytes(again_), sms::editBytes(member_.email))) {
    sms::beepAndShow(refusal->message);
    (refusal->focus == sms::member::Field::Email ? member_.email : newPassword_)->setFocus();
    return;
  }
  change_->setEnabled(false);
  repaint();
  // The request names no account id: it relies on the connection over which the account was read.
  exchange(sms::asian::changeRequest(sms::editBytes(newPassword_), sms::memberDetails(member_)));
}

// The upper panel must be enabled before the password edit can take the focus.
void TfmMemberUpdate::loggedOut() {
  connect_->setEnabled(true);
  sms::colourAccountBoxes(id_, password_, false);
  upper_->setEnabled(true);
  password_->setFocus();
}

void TfmMemberUpdate::handleLine(const std::string& line) {
  const std::string name = sms::asian::replyName(line);
  if (name == "ci") {
    endWait();
    const sms::asian::MemberReply reply = sms::asian::parseMemberReply(line);
    if (reply.code >= '0' && reply.code <= '2') {
      // Both new-password edits start with the current password, so a user who changes only other
      // details sends the same password back.
      newPassword_->setText(password_->text());
      again_->setText(password_->text());
      member_.name->setText(cp949::toQString(reply.name));
      member_.resident->setText(sms::member::residentShown(reply.residentNumber));
      member_.telephone->setText(cp949::toQString(reply.telephone));
      member_.company->setText(cp949::toQString(reply.company));
      member_.address->setText(cp949::toQString(reply.address));
      member_.email->setText(cp949::toQString(reply.email));
      lower_->setEnabled(true);
      newPassword_->setFocus();
    } else if (reply.code == '3' || reply.code == '4') {
      // Dropping the connection makes the next try connect anew with the corrected id or password.
      connection().abort();
      sms::beepAndShow(reply.code == '3'
                           ? QStringLiteral("회원ID및 비밀번호가 틀립니다.")
                           : id_->text() + QStringLiteral(" 회원ID는 사용중 입니다."));
      loggedOut();
    }
  } else if (name == "cu") {
    endWait();
    if (sms::asian::replyCode(line) == '0') {
      connection().abort();
      sms::beepAndShow(QStringLiteral("회원정보를 변경했습니다"));
      accept();
      return;
    }
    // The connection is left open here, so the edits can be corrected and sent again without
    // reading the account a second time.
    if (sms::asian::replyCode(line) == '1') sms::beepAndShow(QStringLiteral("회원정보 변경 실패"));
  } else {
    // An unrelated line neither ends the waiting nor touches the buttons.
    return;
  }
  change_->setEnabled(true);
}

void TfmMemberUpdate::connectionFailed() { loggedOut(); }
