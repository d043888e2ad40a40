// The range dialogs' keys and position.
#include "customers/RangeDialog.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/xModuleSettings.h"

// Drives a range dialog from the keyboard by filtering key releases on the dialog and its
// registered fields. Enter follows the map filled by onEnter, where a null target means accept,
// while F12 accepts from the dialog itself or a registered field. The window position is stored in
// done, so it is kept after OK and Cancel alike.
RangeDialog::RangeDialog(const char* positionKey, QWidget* parent)
    : QDialog(parent), positionKey_(positionKey) {
  setWindowTitle(QStringLiteral("범위설정"));
  installEventFilter(this);
  FormPositionLoad(this, positionKey_, 330, 360);
}

void RangeDialog::onEnter(QWidget* field, QWidget* next) {
  moves_[field] = next;
  field->installEventFilter(this);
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
  // Enter on an object without an entry, such as the dialog itself, is passed on.
  if (move == moves_.end() || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
  if (move->second)
    move->second->setFocus();
  else
    accept();
  return true;
}

void RangeDialog::done(int result) {
  FormPositionSave(this, positionKey_, y(), x());
  QDialog::done(result);
}
