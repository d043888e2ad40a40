// What the calendar window shows and how its keys and clicks move the selected
// day: the 6 x 7 day grid of a month and the information text of a day. The
// window (TCalendar) only renders this and forwards its events.
#pragma once

#include <QDate>
#include <QString>

class CalendarMonth {
 public:
  static constexpr int kCells = 42;

  // Selects `day` and shows its month. REQUIRES: day is valid.
  explicit CalendarMonth(QDate day);

  QDate selected() const { return selected_; }
  // The year and month the window's spins show.
  int year() const { return year_; }
  int month() const { return month_; }

  // Cell 1..42, row by row from a Sunday: the grid starts on the Sunday before
  // the first of the month (a whole week before when the first is a Sunday).
  QDate cellDate(int cell) const;
  // Only the days of the shown month can be clicked.
  bool cellEnabled(int cell) const;

  // The selected day moves to the same month and day of `year`; 29 February of
  // a common year becomes the 28th.
  void changeYear(int year);
  // The selected day moves to `month`, kept within the month's last day.
  void changeMonth(int month);
  // Selects the day of an enabled cell; false (and nothing changes) otherwise.
  bool clickCell(int cell);
  // Moves by `days` within the shown month: before day 1 it wraps to the last
  // day, past the last day to day 1.
  void moveWithinMonth(int days);

 private:
  void select(QDate day);

  QDate selected_;
  int year_ = 0;
  int month_ = 0;
};

// The nine lines about a day: solar and lunar date, sexagenary pillars, the
// month's solar terms and its new and full moons.
QString DayInfoText(QDate day);
