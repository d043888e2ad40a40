// The dialogs' OK and cancel buttons; see DialogButtons.h.
#include "common/DialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the button rows at the foot of dialogs. okCancelRow makes the plain pair through rowOf,
// and okCancelButtons names that pair, takes its focus away and connects OK; addCodeGateButtons
// lays out its own pair through addButtonRow. Widgets made here without a parent get one only when
// their row joins a dialog's layout, so a returned row has to be added to one.
OkCancelRow okCancelRow(QDialog* dialog) {
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"));
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"));
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {rowOf({kStretch, ok, cancel}), ok, cancel};
}

QHBoxLayout* okCancelButtons(QDialog* dialog, std::function<void()> ok) {
  const OkCancelRow r = okCancelRow(dialog);
  r.ok->setObjectName(QStringLiteral("BitBtnOK"));
  r.cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  for (QPushButton* b : {r.ok, r.cancel}) b->setFocusPolicy(Qt::NoFocus);
  QObject::connect(r.ok, &QPushButton::clicked, dialog, std::move(ok));
  return r.row;
}

QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) {
    // A null entry is the stretch marker, so a widget pointer that is null by accident would show
    // up as a gap, not as an error.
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
  // The lambda keeps the pointer `code`, not a copy, so the text must live as long as the button,
  // as a string literal does. Only a change of the entry is compared: text already in it before
  // this call does not enable OK.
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
