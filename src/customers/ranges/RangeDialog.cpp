// The range dialogs' keys and position.
#include "customers/ranges/RangeDialog.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/edit/xEdit.h"
#include "customers/ranges/RangeKindBox.h"

// Gives the range dialogs their common keys. Derived constructors register their fields through
// onEnter, which fills moves_, and eventFilter turns a released Enter into a focus move or OK, and
// a released F12 into OK. The dialog filters its own events too, so F12 also works when the key
// reaches the window itself.
RangeDialog::RangeDialog(const char* positionKey, QWidget* parent)
    : PlacedDialog(positionKey, parent) {
  setWindowTitle(QStringLiteral("범위설정"));
  installEventFilter(this);
  loadPosition(330, 360);
}

void RangeDialog::onEnter(QWidget* field, QWidget* next) {
  moves_[field] = next;
  field->installEventFilter(this);
}

void RangeDialog::onRangeEnter(RangeKindBox* range, QWidget* next) {
  onEnter(range->startField(), range->endField());
  for (TxEdit* e : {range->dayField(), range->monthField(), range->endField()}) onEnter(e, next);
}

void RangeDialog::addButtons(QVBoxLayout* layout) {
  layout->addLayout(okCancelButtons(this, [this] { accept(); }));
}

bool RangeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F12) {
    accept();
    return true;
  }
  const auto move = moves_.find(watched);
  // A watched object without an entry, such as the dialog itself, ignores Enter; an entry holding
  // null means OK, so the two cases must stay apart.
  if (move == moves_.end() || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
  if (move->second)
    move->second->setFocus();
  else
    accept();
  return true;
}
