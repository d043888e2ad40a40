// TFormPrtStat: the progress window "인쇄중" shown while a report runs. It
// shows the page being output and lets the operator cancel; the driver reads
// Cancelled before each record.
#pragma once

#include <QWidget>

#include "common/WindowForwards.h"

class TFormPrtStat : public QWidget {
  Q_OBJECT

 public:
  // `jobTitle` heads the status group.
  explicit TFormPrtStat(const QString& jobTitle, QWidget* parent = nullptr);

  void SetStatus(const QString& text);
  QString status() const;

  bool Cancelled = false;

 public slots:
  // Shows "인쇄가 취소되었습니다.", sets Cancelled and hides the window.
  void BitBtnCancelClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QGroupBox* GroupBoxPrtStat;
  QLineEdit* EditPrtStat;
  QPushButton* BitBtnCancel;
};
