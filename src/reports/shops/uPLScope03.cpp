// The rising-or-falling print's condition dialog.
#include "reports/shops/uPLScope03.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/xModule.h"

// Asks which of two customer lists to print and how many lines of it. Execute builds a new form on
// a call, so the form opens at rising and 20 whatever was chosen before. Take reads the widgets
// only after OK.
TFormPLScope03::TFormPLScope03(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormPLScope03"));
  setWindowTitle(QStringLiteral("조건설정"));
  auto* kind = new QGroupBox(QStringLiteral("자료 구분"));
  rising_ = new QRadioButton(QStringLiteral("매출이 신장된 고객"));
  falling_ = new QRadioButton(QStringLiteral("매출이 하락된 고객"));
  rising_->setChecked(true);
  // This layout makes the group box the parent of both buttons, and Qt keeps radio buttons of one
  // parent exclusive. Take relies on that and asks only the rising one.
  auto* kinds = new QVBoxLayout(kind);
  kinds->addWidget(rising_);
  kinds->addWidget(falling_);
  count_ = new QLineEdit(QStringLiteral("20"));
  count_->setMaxLength(3);
  // The validator limits typing only: accept() does not consult it, so Take can meet an empty
  // field.
  count_->setValidator(new QIntValidator(0, 999, count_));
  count_->selectAll();
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("출력 갯수"), count_);
  auto* all = new QVBoxLayout(this);
  all->addWidget(kind);
  all->addLayout(form);
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  keepFormPosition(this, "PLScope03", 330, 360);
  installKeyActions(this,
                    {{Qt::Key_F12, [this] { accept(); }}, {Qt::Key_Escape, [this] { reject(); }}});
  count_->setFocus();
}

void TxPLScope03::Take(const TFormPLScope03& form) {
  Kind = form.risingButton()->isChecked() ? 1 : 2;
  Count = StrToIntLoose(form.countEdit()->text().toStdString());
}

bool TxPLScope03::Execute(QWidget* owner) {
  TFormPLScope03 form(owner);
  if (form.exec() != QDialog::Accepted) return false;
  Take(form);
  return true;
}
