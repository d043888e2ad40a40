// The sign-up window.
#include "sms/asian/uMemberJoin.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/edit/PasswordEcho.h"
#include "platform/CodePage.h"
#include "sms/asian/AsianConnection.h"
#include "sms/asian/AsianProtocol.h"
#include "sms/asian/MemberChecks.h"
#include "sms/SenderParts.h"

// Gathers the fields of a new account, checks them locally and sends them as one sign-up request
// over the base window's connection. JoinClick starts it from the button or from Return in the
// email edit, exchange() sends once connected, and the answer comes back through handleLine.
// Success accepts the window; other answers and connection failures enable the button again with
// the typed fields kept for correction.
TfmMemberJoin::TfmMemberJoin(AppContext& context, QWidget* parent) : MemberWindow(context, parent) {
  setWindowTitle(QStringLiteral("아시안소프트 회원가입 - 무료"));
  auto* form = new QFormLayout(this);
  id_ = sms::addField(
      form, QStringLiteral("회  원  I  D :"), 15, this,
      QStringLiteral(
          "문자(a-z), 숫자(0-9) 및 밑줄(_)만 사용할 수 있습니다. 공백은 사용할 수 없습니다."));
  password_ =
      sms::addField(form, QStringLiteral("비 밀  번 호 :"), 15, this,
                    QStringLiteral("최소 네자리를 사용해야 하며 소문자(a-z)및 숫자(0-9)를 사용할 "
                                   "수 있으나 \r\n공백은 사용할 수 없습니다."));
  again_ = sms::addField(form, QStringLiteral("비밀번호확인 :"), 15, this);
  member_ = sms::addMemberEdits(
      form, this,
      QStringLiteral(
          "현재 사용중인 귀하의 이메일 주소를 입력하세요.\r\n(예: office@example.co.kr)"));
  id_->setValidator(sms::member::idValidator(id_));
  for (QLineEdit* box : {password_, again_}) {
    box->setValidator(sms::member::passwordValidator(box));
    maskWithAsterisks(box);
  }
  join_ = sms::commandButton(QStringLiteral("가입[&S]"), {}, this);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);
  form->addRow(join_, quit);
  connect(join_, &QPushButton::clicked, this, &TfmMemberJoin::JoinClick);
  connect(member_.email, &QLineEdit::returnPressed, this, &TfmMemberJoin::JoinClick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// The checks run before any connecting. A refusal carries its message and the field to correct, so
// one problem is told at a time.
void TfmMemberJoin::JoinClick() {
  using sms::member::Field;
  const sms::asian::MemberDetails member = sms::memberDetails(member_);
  if (auto refusal =
          sms::member::joinRefusal(sms::editBytes(id_), sms::editBytes(password_),
                                   sms::editBytes(again_), member.residentNumber, member.email)) {
    sms::beepAndShow(refusal->message);
    // A refusal about any field not named here puts the focus in the email edit.
    QLineEdit* focus = refusal->focus == Field::Id         ? id_
                       : refusal->focus == Field::Password ? password_
                       : refusal->focus == Field::Resident ? member_.resident
                                                           : member_.email;
    focus->setFocus();
    return;
  }
  join_->setEnabled(false);
  // repaint() draws the disabled button now, without waiting for the event loop.
  repaint();
  exchange(sms::asian::signUpRequest(sms::editBytes(id_), sms::editBytes(password_), member));
}

// Lines under another name are ignored and the waiting goes on.
void TfmMemberJoin::handleLine(const std::string& line) {
  if (sms::asian::replyName(line) != "cc") return;
  endWait();
  const char code = sms::asian::replyCode(line);
  // Codes 0 to 3 settle the request, so the connection is dropped before the box is shown. A
  // corrected second try then connects anew.
  if (code >= '0' && code <= '3') connection().abort();
  switch (code) {
    case '0':
      sms::beepAndShow(QStringLiteral("회원가입을 축하합니다"));
      accept();
      return;
    case '1':
      sms::beepAndShow(id_->text() + QStringLiteral(" 회원ID는 이미 등록 되었습니다"));
      break;
    case '2':
      sms::beepAndShow(QStringLiteral("알수없는 오류발생\r잠시후 다시 등록해 주세요"));
      break;
    case '3':
      sms::beepAndShow(sms::member::residentShown(sms::memberDetails(member_).residentNumber) +
                       QStringLiteral(" 주민번호는 이미 등록 되었습니다"));
      break;
    default:
      break;
  }
  join_->setEnabled(true);
}

void TfmMemberJoin::connectionFailed() { join_->setEnabled(true); }
