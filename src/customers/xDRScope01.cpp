// The registration-date range dialog.
#include "customers/xDRScope01.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/xEdit.h"
#include "common/xModuleSettings.h"
#include "customers/RangeKindBox.h"

namespace {
// Asks for a date range and passes it to the caller through TxDRScope01. Execute runs the window
// modally, and the RangeKindBox inside it holds the choice until Execute copies it out. The window
// itself adds the Enter and F12 handling and the stored position.
constexpr const char* kPosition = "DRScope01";
}

TFormDRScope01::TFormDRScope01(AppContext& context, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDRScope01"));
  setWindowTitle(QStringLiteral("범위설정"));
  range_ = new RangeKindBox(QStringLiteral("등록일자 범위지정"), context.now().date());
  auto* all = new QVBoxLayout(this);
  all->addWidget(range_);
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  for (TxEdit* e :
       {range_->dayField(), range_->monthField(), range_->startField(), range_->endField()})
    e->installEventFilter(this);
  // The dialog watches itself too, so F12 also works when a key release comes up from a button.
  installEventFilter(this);
  FormPositionLoad(this, kPosition, 330, 360);
}

bool TFormDRScope01::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F12) {
    accept();
    return true;
  }
  // Enter counts only in the four fields; one that arrives at the dialog itself is left to normal
  // handling.
  if (watched == this || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
  // The period's first day leads to its last; every last field to OK.
  if (watched == range_->startField())
    range_->endField()->setFocus();
  else
    accept();
  return true;
}

void TFormDRScope01::done(int result) {
  FormPositionSave(this, kPosition, y(), x());
  QDialog::done(result);
}

bool TxDRScope01::Execute(QWidget* owner) {
  TFormDRScope01 window(context_, owner);
  // Cancel leaves Kind, From and To as they were.
  if (window.exec() != QDialog::Accepted) return false;
  Kind = window.range()->kind();
  From = window.range()->from();
  To = window.range()->to();
  return true;
}
