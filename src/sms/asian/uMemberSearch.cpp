// The find-id window.
#include "sms/asian/uMemberSearch.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "sms/asian/AsianConnection.h"
#include "sms/asian/AsianProtocol.h"
#include "sms/asian/MemberChecks.h"
#include "sms/ByteLimit.h"
#include "sms/SenderParts.h"

// Looks up an account id and password by name and resident number. ConnectClick locks the inputs
// and passes the request to the base window's exchange(); handleLine shows the answer in the two
// labels or tells that nothing is registered. Both answers and a connection failure go through
// reset(), which makes the inputs usable for another search.
TfmMemberSearch::TfmMemberSearch(AppContext& context, QWidget* parent)
    : MemberWindow(context, parent) {
  setWindowTitle(QStringLiteral("회원ID, 비밀번호찾기"));
  panel_ = new QWidget(this);
  auto* input = new QFormLayout(panel_);
  member_.name = new QLineEdit(panel_);
  member_.name->setMaxLength(15);
  // The limit above counts characters, this one bytes. A Hangul syllable takes two bytes in CP949,
  // so seven fit in 15 and an eighth would make 16.
  sms::limitBytes(member_.name, 15);
  member_.resident = new QLineEdit(panel_);
  member_.resident->setInputMask(sms::member::residentMask());
  input->addRow(QStringLiteral("성    명 :"), member_.name);
  input->addRow(QStringLiteral("주민번호 :"), member_.resident);
  auto* output = new QFormLayout;
  idFound_ = new QLabel(this);
  passwordFound_ = new QLabel(this);
  output->addRow(QStringLiteral("회원 I D :"), idFound_);
  output->addRow(QStringLiteral("비밀번호 :"), passwordFound_);
  connect_ = sms::commandButton(QStringLiteral("접속[&C]"), {}, this);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addLayout(output);
  layout->addWidget(connect_);
  layout->addWidget(quit);
  connect(connect_, &QPushButton::clicked, this, &TfmMemberSearch::ConnectClick);
  connect(member_.resident, &QLineEdit::returnPressed, this, &TfmMemberSearch::ConnectClick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmMemberSearch::ConnectClick() {
  connect_->setEnabled(false);
  sms::colourAccountBoxes(member_.name, member_.resident, true);
  panel_->setEnabled(false);
  repaint();
  // displayText() keeps the blanks of unfilled mask positions, which text() would drop.
  exchange(
      sms::asian::findIdRequest(sms::editBytes(member_.name),
                                sms::member::residentCharacters(member_.resident->displayText())));
}

// The panel is enabled before setFocus(), because a disabled widget can't take the focus.
void TfmMemberSearch::reset() {
  connect_->setEnabled(true);
  sms::colourAccountBoxes(member_.name, member_.resident, false);
  panel_->setEnabled(true);
  member_.resident->setFocus();
}

void TfmMemberSearch::handleLine(const std::string& line) {
  if (sms::asian::replyName(line) != "cs") return;
  endWait();
  const sms::asian::FindIdReply reply = sms::asian::parseFindIdReply(line);
  if (reply.code == '0') {
    idFound_->setText(cp949::toQString(reply.id));
    passwordFound_->setText(cp949::toQString(reply.password));
    // The connection is ended before the inputs open again, so the next search starts with a new
    // one.
    connection().abort();
    reset();
  } else if (reply.code == '1') {
    connection().abort();
    sms::beepAndShow(QStringLiteral("등록되어 있지 않습니다"));
    reset();
  }
}

void TfmMemberSearch::connectionFailed() { reset(); }
