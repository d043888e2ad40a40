// System administrator access code dialog; see xSuperPass.h.
#include "shell/passwords/xSuperPass.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/PasswordEcho.h"
#include "common/ScreenCentre.h"

// A modal gate asks for an access code and reports the outcome through exec(): Accepted only by
// way of the OK button. The shared helper builds both buttons and ties them to the code field, and
// the dialog keeps pointers to them so that F12 can press OK as a mouse click would.
TFormSuperPass::TFormSuperPass(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("시스템관리자 패스워드"));
  // CustomizeWindowHint drops the default title bar buttons, leaving only the title.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("홈페이지와 연동하는것은  사전에"), this));
  layout->addWidget(new QLabel(QStringLiteral("제작사 개발실과"), this));
  layout->addWidget(new QLabel(QStringLiteral("합의가 있어야 가능한 작업입니다."), this));
  EditPassWord = new QLineEdit(this);
  maskWithAsterisks(EditPassWord);
  layout->addWidget(EditPassWord);
  const CodeGateButtons gate = addCodeGateButtons(this, layout, EditPassWord, kSystemAccessCode,
                                                  QStringLiteral("취소"));
  BitBtnOk = gate.ok;
  BitBtnClose = gate.close;
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// Keys without an action here must reach QDialog, which closes the dialog on Escape.
void TFormSuperPass::keyPressEvent(QKeyEvent* event) {
  // click() does nothing while the button is disabled.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOk->click(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
