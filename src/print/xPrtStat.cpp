// The progress window of a print run.
#include "print/xPrtStat.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/KeyPreview.h"

// Builds a small tool window that reports print progress and records a wish to cancel. Callers
// rewrite its read-only line through SetStatus, while the button and F12 both end in
// BitBtnCancelClick. Cancelling ends no print job here: it only raises a flag that the printing
// code has to poll.
TFormPrtStat::TFormPrtStat(const QString& jobTitle, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormPrtStat"));
  setWindowTitle(QStringLiteral("인쇄중"));
  auto* root = new QVBoxLayout(this);
  GroupBoxPrtStat = new QGroupBox(jobTitle, this);
  auto* group = new QVBoxLayout(GroupBoxPrtStat);
  EditPrtStat = new QLineEdit(QStringLiteral("현재 인쇄중인 페이지 : 1"), GroupBoxPrtStat);
  EditPrtStat->setReadOnly(true);
  group->addWidget(EditPrtStat);
  root->addWidget(GroupBoxPrtStat);
  BitBtnCancel = new QPushButton(QStringLiteral("F12 취소"), this);
  root->addWidget(BitBtnCancel);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormPrtStat::BitBtnCancelClick);
}

void TFormPrtStat::SetStatus(const QString& text) { EditPrtStat->setText(text); }

QString TFormPrtStat::status() const { return EditPrtStat->text(); }

void TFormPrtStat::BitBtnCancelClick() {
  SetStatus(QStringLiteral("인쇄가 취소되었습니다."));
  // Nothing in this class clears the flag again, and the window is only hidden, so it can still be
  // read afterwards.
  Cancelled = true;
  hide();
}

void TFormPrtStat::keyReleaseEvent(QKeyEvent* event) {
  // When runKeyAction reports no match, the key goes on to the default handling.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnCancelClick(); }}}, event->key()))
    QWidget::keyReleaseEvent(event);
}
