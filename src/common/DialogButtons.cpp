// The dialogs' OK and cancel buttons; see DialogButtons.h.
#include "common/DialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
  return rowOf({kStretch, okButton, cancelButton});
}

QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) {
    if (w == kStretch)
      row->addStretch();
    else
      row->addWidget(w);
  }
  return row;
}

void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
}

CodeGateButtons addCodeGateButtons(QDialog* dialog, QBoxLayout* layout, QLineEdit* entry,
                                   const char* code, const QString& closeCaption) {
  CodeGateButtons b{new QPushButton(QStringLiteral("확인"), dialog),
                    new QPushButton(closeCaption, dialog)};
  b.ok->setEnabled(false);
  addButtonRow(layout, {b.ok, b.close});
  QObject::connect(entry, &QLineEdit::textChanged, b.ok, [ok = b.ok, code](const QString& text) {
    if (text == QLatin1String(code)) ok->setEnabled(true);
  });
  QObject::connect(b.close, &QPushButton::clicked, dialog, &QDialog::reject);
  return b;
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
