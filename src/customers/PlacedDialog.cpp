// Dialogs that remember where they stood.
#include "customers/PlacedDialog.h"

#include <QKeyEvent>

#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"

// Gives dialogs a remembered position and builds on that a tool window which F12 accepts. The
// constructor only stores the key, as a pointer, so its text must outlive the dialog; the position
// itself is applied by the later call of loadPosition.
PlacedDialog::PlacedDialog(const char* positionKey, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), positionKey_(positionKey) {}

void PlacedDialog::loadPosition(int defaultTop, int defaultLeft) {
  keepFormPosition(this, positionKey_, defaultTop, defaultLeft);
}

PlacedSettingsDialog::PlacedSettingsDialog(const char* positionKey,
                                           std::filesystem::path programLog, QWidget* parent)
    : PlacedDialog(positionKey, parent, Qt::Tool),
      programLog_(std::move(programLog)) {
  // Keys go to the focused child first; without this the window might not see F12 released there.
  passKeyReleasesToWindow(this);
}

void PlacedSettingsDialog::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}}, event->key()))
    QDialog::keyReleaseEvent(event);
}
