// The membership windows' connection.
#include "sms/asian/MemberWindow.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "common/AppContext.h"
#include "common/ScreenCentre.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "sms/ByteLimit.h"
#include "sms/asian/AsianConnection.h"
#include "sms/asian/MemberChecks.h"
#include "sms/SenderParts.h"
#include "sms/asian/xDataProcess.h"

namespace sms {

void beepAndShow(const QString& text) {
  QApplication::beep();
  ShowPlain(text);
}

QLineEdit* addField(QFormLayout* form, const QString& label, int max, QWidget* parent,
                    const QString& help) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(max);
  limitBytes(edit, max);
  form->addRow(label, edit);
  if (!help.isEmpty()) form->addRow(new QLabel(help, parent));
  return edit;
}

MemberEdits addMemberEdits(QFormLayout* form, QWidget* parent, const QString& emailHelp) {
  MemberEdits edits;
  edits.name = addField(form, QStringLiteral("성        명 :"), 12, parent);
  edits.resident = addField(form, QStringLiteral("주 민  번 호 :"), 14, parent);
  edits.resident->setInputMask(member::residentMask());
  edits.telephone = addField(form, QStringLiteral("전 화  번 호 :"), 16, parent);
  edits.company = addField(form, QStringLiteral("상   호   명 :"), 30, parent);
  edits.address = addField(form, QStringLiteral("주        소 :"), 60, parent);
  edits.email = addField(form, QStringLiteral("이   메   일 :"), 40, parent, emailHelp);
  return edits;
}

asian::MemberDetails memberDetails(const MemberEdits& e) {
  return {editBytes(e.name),
          editBytes(e.telephone),
          member::residentCharacters(e.resident->displayText()),
          editBytes(e.company),
          editBytes(e.email),
          editBytes(e.address)};
}

MemberWindow::MemberWindow(AppContext& context, QWidget* parent)
    : QDialog(parent),
      service_(SmsSettings(context.programLogFolder()).asian()),
      connection_(new AsianConnection(this)),
      progress_(new QTimer(this)) {
  centreOnScreen(this);
  progress_->setInterval(1000);
  connect(progress_, &QTimer::timeout, this, [] { StepProgress(); });
  connect(connection_, &AsianConnection::connected, this, [this] { connection_->send(pending_); });
  connect(connection_, &AsianConnection::lineReceived, this, &MemberWindow::handleLine);
  auto failed = [this] {
    endWait();
    connection_->abort();
    beepAndShow(QStringLiteral("접속오류 잠시후 다시 접속해 주세요."));
    connectionFailed();
  };
  connect(connection_, &AsianConnection::failed, this, failed);
  // The service closes only after an answer; a close before it is an error.
  connect(connection_, &AsianConnection::closedByServer, this, [this, failed] {
    if (progress_->isActive()) failed();
  });
}

MemberWindow::~MemberWindow() { endWait(); }

void MemberWindow::exchange(std::string request) {
  ShowProgress(0, 60, QStringLiteral("접속중 입니다"),
               QStringLiteral("아시안소프트 인증서버에 접속중 입니다"));
  progress_->start();
  if (connection_->isConnected()) {
    connection_->send(request);
    return;
  }
  pending_ = std::move(request);
  if (!connection_->isConnecting())
    connection_->open(cp949::toQString(service_.host), service_.port);
}

void MemberWindow::endWait() {
  if (!progress_->isActive()) return;
  progress_->stop();
  HideProgress();
}

void MemberWindow::done(int result) {
  endWait();
  connection_->abort();
  QDialog::done(result);
}

}  // namespace sms
