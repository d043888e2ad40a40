// TCalendar: the perpetual-calendar window "만세력": a month grid to pick a day,
// and the lunar date, sexagenary names, solar terms and moons of the picked day.
// Arrow keys move the day within the month, Enter or F12 confirms, Esc cancels.
#pragma once

#include <QDialog>
#include <array>

#include "common/WindowForwards.h"
#include "common/calendar/CalendarMonth.h"

class TCalendar : public QDialog {
  Q_OBJECT

 public:
  // Opens on `start`, or on today when `start` is not valid.
  explicit TCalendar(QWidget* parent = nullptr, QDate start = QDate());

  QDate selectedDate() const { return month_.selected(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  // Handles the window's own keys before the focused control; true when used.
  bool previewKey(QKeyEvent* e);
  void yearChanged(int year);
  void monthChanged(int month);
  void cellClicked(int cell);
  void showMonth();

  CalendarMonth month_;
  QSpinBox* SpinEditYYYY = nullptr;
  QSpinBox* SpinEditMM = nullptr;
  std::array<QLabel*, CalendarMonth::kCells> cells_{};
  QLineEdit* EditYYYYMMDD = nullptr;
  QPlainTextEdit* MemoDisp = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnClose = nullptr;
};
