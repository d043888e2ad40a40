// Dialogs that open where the operator last left them: the position (and,
// for a sizeable window, the size) is read under the window's key once its
// own size is set and saved under it whichever way it closes.
#pragma once

#include <QDialog>
#include <filesystem>

class PlacedDialog : public QDialog {
  Q_OBJECT
 protected:
  PlacedDialog(const char* positionKey, QWidget* parent, Qt::WindowFlags flags = {});

  // Moves the window where it was left, else to the defaults, and keeps its
  // place each time it closes (keepFormPosition); called at the end of the
  // subclass's constructor, once its own size is set.
  void loadPosition(int defaultTop, int defaultLeft);

 private:
  const char* positionKey_;
};

// The small settings windows of the cards among them: a tool window kept
// on top that writes into the program's LOG folder; F12 (released) is OK.
class PlacedSettingsDialog : public PlacedDialog {
  Q_OBJECT
 protected:
  PlacedSettingsDialog(const char* positionKey, std::filesystem::path programLog, QWidget* parent);
  void keyReleaseEvent(QKeyEvent* event) override;

  const std::filesystem::path programLog_;
};
