// System administrator access code dialog; see xSuperPass.h.
#include "shell/xSuperPass.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/PasswordEcho.h"
#include "common/ScreenCentre.h"

// Asks for the system access code and answers through the dialog's result. The OK button starts
// disabled and is enabled when the typed text equals kSystemAccessCode, compared at each change.
// Clicking it accepts, Cancel rejects, and F12 takes the same path as a click on OK.
TFormSuperPass::TFormSuperPass(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("시스템관리자 패스워드"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("홈페이지와 연동하는것은  사전에"), this));
  layout->addWidget(new QLabel(QStringLiteral("제작사 개발실과"), this));
  layout->addWidget(new QLabel(QStringLiteral("합의가 있어야 가능한 작업입니다."), this));
  EditPassWord = new QLineEdit(this);
  maskWithAsterisks(EditPassWord);
  layout->addWidget(EditPassWord);
  auto* buttons = new QHBoxLayout;
  BitBtnOk = new QPushButton(QStringLiteral("확인"), this);
  BitBtnOk->setEnabled(false);
  BitBtnClose = new QPushButton(QStringLiteral("취소"), this);
  for (QPushButton* b : {BitBtnOk, BitBtnClose}) {
    // Dialog buttons are auto-default otherwise, and Enter in the edit would press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(EditPassWord, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text == QLatin1String(kSystemAccessCode)) BitBtnOk->setEnabled(true);
  });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSuperPass::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    // F12 is swallowed even while OK is disabled, so it never reaches the base class.
    if (BitBtnOk->isEnabled()) BitBtnOk->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
