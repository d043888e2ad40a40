// The find-id window.
#include "sms/uMemberSearch.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "sms/AsianConnection.h"
#include "sms/AsianProtocol.h"
#include "sms/MemberChecks.h"
#include "sms/SenderParts.h"

// Looks up a member's id and password by name and resident number over the text-message service's
// connection. ConnectClick locks the input and sends one request; handleLine later receives the
// reply, shows the result or a notice, and unlocks the input through reset. A failed connection
// unlocks it the same way. The two input fields share one panel, so a single call disables both
// while the quit button stays usable.
TfmMemberSearch::TfmMemberSearch(AppContext& context, QWidget* parent)
    : MemberWindow(context, parent) {
  setWindowTitle(QStringLiteral("회원ID, 비밀번호찾기"));
  panel_ = new QWidget(this);
  auto* input = new QFormLayout(panel_);
  name_ = new QLineEdit(panel_);
  name_->setMaxLength(15);
  resident_ = new QLineEdit(panel_);
  resident_->setInputMask(sms::member::residentMask());
  input->addRow(QStringLiteral("성    명 :"), name_);
  input->addRow(QStringLiteral("주민번호 :"), resident_);
  auto* output = new QFormLayout;
  id_ = new QLabel(this);
  password_ = new QLabel(this);
  output->addRow(QStringLiteral("회원 I D :"), id_);
  output->addRow(QStringLiteral("비밀번호 :"), password_);
  connect_ = sms::commandButton(QStringLiteral("접속[&C]"), {}, this);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addLayout(output);
  layout->addWidget(connect_);
  layout->addWidget(quit);
  connect(connect_, &QPushButton::clicked, this, &TfmMemberSearch::ConnectClick);
  // With an input mask set, Qt emits returnPressed only when the field satisfies the mask. A click
  // on the button has no such condition.
  connect(resident_, &QLineEdit::returnPressed, this, &TfmMemberSearch::ConnectClick);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Locking the button and the panel keeps a second request from starting while one is under way.
void TfmMemberSearch::ConnectClick() {
  connect_->setEnabled(false);
  sms::colourAccountBoxes(name_, resident_, true);
  panel_->setEnabled(false);
  // Paints the locked state at once, before the exchange begins.
  repaint();
  // Under an input mask, text() drops blank positions, while displayText() gives the field as it
  // is drawn.
  exchange(sms::asian::findIdRequest(sms::editBytes(name_),
                                     sms::member::residentCharacters(resident_->displayText())));
}

void TfmMemberSearch::reset() {
  connect_->setEnabled(true);
  sms::colourAccountBoxes(name_, resident_, false);
  panel_->setEnabled(true);
  resident_->setFocus();
}

void TfmMemberSearch::handleLine(const std::string& line) {
  // Lines with another reply name are ignored and don't end the wait.
  if (sms::asian::replyName(line) != "cs") return;
  endWait();
  const sms::asian::FindIdReply reply = sms::asian::parseFindIdReply(line);
  if (reply.code == '0') {
    id_->setText(cp949::toQString(reply.id));
    password_->setText(cp949::toQString(reply.password));
    connection().abort();
    reset();
  } else if (reply.code == '1') {
    // The connection is dropped before the message box opens, so it isn't held while the box waits
    // for the operator. The input is unlocked only after the box is closed.
    connection().abort();
    sms::beepAndShow(QStringLiteral("등록되어 있지 않습니다"));
    reset();
  }
}

void TfmMemberSearch::connectionFailed() { reset(); }
