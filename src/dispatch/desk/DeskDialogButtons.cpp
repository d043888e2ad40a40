// The desk dialogs' button row.
#include "dispatch/desk/DeskDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// Lays out the two buttons behind a stretch and connects only cancel. The widgets have no parent
// until the caller places the row in a widget's layout.
DeskDialogButtons deskDialogButtons(QDialog* dialog) {
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"));
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"));
  // In a QDialog, an auto-default button would be pressed by Enter.
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return {row, ok, cancel};
}
