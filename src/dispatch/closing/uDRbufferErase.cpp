// The archive's erase dialog.
#include "dispatch/closing/uDRbufferErase.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "platform/CodePage.h"

// Asks for a date range and whether customers go too, and erases nothing itself. showEvent fills
// the fields from the Default members, and accept copies the input to the public results for the
// opener.
TFormDRbufferErase::TFormDRbufferErase(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("일괄 삭제"));
  auto* layout = new QVBoxLayout(this);
  auto* range = new QGroupBox(QStringLiteral("거래일자 범위지정"));
  auto* form = new QFormLayout(range);
  from_ = new QLineEdit;
  to_ = new QLineEdit;
  // The mask supplies the dots, so typing 20240101 gives 2024.01.01. It does not check that the
  // date exists, and Enter moves on only once the digits are complete.
  for (QLineEdit* e : {from_, to_}) e->setInputMask(QStringLiteral("9999.99.99"));
  form->addRow(QStringLiteral("시작일자"), from_);
  form->addRow(QStringLiteral("종료일자"), to_);
  layout->addWidget(range);
  customers_ = new QCheckBox(QStringLiteral("해당기간에 마지막으로 이용한 고객도 삭제합니다."));
  layout->addWidget(customers_);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  connect(ok_, &QPushButton::clicked, this, &TFormDRbufferErase::accept);
  layout->addLayout(buttons.row);
  connect(from_, &QLineEdit::returnPressed, to_, [this] { to_->setFocus(); });
  connect(to_, &QLineEdit::returnPressed, ok_, [this] { ok_->setFocus(); });
}

// Refills both fields at each showing, so the opener must set the defaults before exec; an empty
// default becomes today.
void TFormDRbufferErase::showEvent(QShowEvent* event) {
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  from_->setText(DefaultFromDate.empty() ? today : QString::fromStdString(DefaultFromDate));
  to_->setText(DefaultToDate.empty() ? today : QString::fromStdString(DefaultToDate));
  from_->setFocus();
  QDialog::showEvent(event);
}

void TFormDRbufferErase::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

// The results are written here alone, so a cancelled dialog leaves them unchanged.
void TFormDRbufferErase::accept() {
  FromDate = cp949::fromQStringLossy(from_->text());
  ToDate = cp949::fromQStringLossy(to_->text());
  DeleteCustomers = customers_->isChecked();
  QDialog::accept();
}
