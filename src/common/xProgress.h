// TFormProgress: the yellow stay-on-top window with a titled gauge that a
// long run shows while it works; the run moves the gauge itself.
#pragma once

#include <QDialog>

class QGroupBox;
class QProgressBar;

class TFormProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TFormProgress(QWidget* parent = nullptr);

  void SetProgressTitle(const QString& text);  // the frame's title
  void SetProgressMax(int max);                // the gauge runs 0 .. max
  // Moves the gauge; repaints at once when the shown step changes, since
  // the run holds the event loop.
  void SetProgressValue(int value);

  QProgressBar* gauge() const { return gauge_; }
  QString progressTitle() const;

 private:
  QGroupBox* frame_;
  QProgressBar* gauge_;
};
