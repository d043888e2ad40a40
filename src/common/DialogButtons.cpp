// The dialogs' OK and cancel buttons; see DialogButtons.h.
#include "common/DialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* okCancelButtons(QDialog* dialog, std::function<void()> ok) {
  auto* okButton = new QPushButton(QStringLiteral("확인[F12]"));
  auto* cancelButton = new QPushButton(QStringLiteral("취소[Esc]"));
  okButton->setObjectName(QStringLiteral("BitBtnOK"));
  cancelButton->setObjectName(QStringLiteral("BitBtnCancel"));
  for (QPushButton* b : {okButton, cancelButton}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  return row;
}

QHBoxLayout* tickToApplyNote() {
  auto* sample = new QCheckBox;
  sample->setChecked(true);
  sample->setEnabled(false);
  auto* note = new QHBoxLayout;
  note->addWidget(new QLabel(QStringLiteral("적용시 체크박스(")));
  note->addWidget(sample);
  note->addWidget(new QLabel(QStringLiteral(")에 표시하면 됩니다.")));
  note->addStretch();
  return note;
}
