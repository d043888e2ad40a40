// TFormDRMon, the drivers' month attendance window "드라이버 근태관리": one
// month's table as a grid of day statuses, filled with the drivers, with
// the check-in/out time pads, the month buttons and the attendance sheet.
// Created, shown modally and freed by its opener; it opens the driver
// table and the shown month's table itself and closes them with the window.
// The rules it applies live in AttendanceMonth.h and AttendanceTimePads.h.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "customers/PlacedDialog.h"
#include "dispatch/attendance/AttendanceTimePads.h"

class AppContext;
class AttendanceModel;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace xb {
class Table;
}

class TFormDRMon : public PlacedDialog {
  Q_OBJECT
 public:
  // Shows the month of the context's operating date; a month table that
  // does not exist yet is made from the template and filled with the
  // drivers. Failures are told and leave the grid empty.
  explicit TFormDRMon(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRMon() override;

  int shownYear() const { return year_; }
  int shownMonth() const { return month_; }
  QTableView* grid() const { return grid_; }
  AttendanceModel* model() const { return model_; }
  QRadioButton* enterRight() const { return enterRight_; }
  QLabel* timeDisplay(attendance::Stamp which) const;
  QPushButton* hourPad(attendance::Stamp which, int hour) const;
  QPushButton* minutePad(attendance::Stamp which, int minute) const;  // even minutes
  QPushButton* saveSetButton(attendance::Stamp which) const;
  QPushButton* saveNowButton(attendance::Stamp which) const;
  QPushButton* clearButton(attendance::Stamp which) const;

 public slots:
  void LoadMonth();
  void PreviousMonth();
  void NextMonth();
  void CurrentMonth();
  void AddDrivers();  // F2
  void DeleteRow();   // F4
  void PrintMonth();  // F8

 protected:
  void done(int result) override;

 private:
  struct StampPanel {
    QLabel* display = nullptr;
    std::vector<QPushButton*> hours, minutes;
    QPushButton* saveSet = nullptr;
    QPushButton* saveNow = nullptr;
    QPushButton* clear = nullptr;
  };

  QWidget* buildStampPanel(attendance::Stamp which);
  QWidget* buildLabels();
  void fillWithDrivers(bool recount);
  // Enter in the grid, `editing` when in a cell's editor: normalises and
  // recounts the row, with "Enter:아래이동" the row below too and moves
  // down; with "Enter:우측이동" an edited cell moves right as Tab does.
  void enter(bool editing);
  void showClock();
  void goToRecord(uint32_t recNo, int column);
  uint32_t currentRecNo() const;
  void cellChosen();
  void showTimes();
  void pickHour(attendance::Stamp which, int hour);
  void pickMinute(attendance::Stamp which, int minute);
  void saveTime(attendance::Stamp which, const std::string& value);
  StampPanel& panel(attendance::Stamp which);
  const StampPanel& panel(attendance::Stamp which) const;

  AppContext& context_;
  std::unique_ptr<xb::Table> drivers_;
  std::unique_ptr<xb::Table> table_;
  AttendanceModel* model_;
  QTableView* grid_;
  QRadioButton* enterRight_;
  QLabel* yearLabel_;
  QLabel* monthLabel_;
  QLabel* dayLabel_;
  QLabel* weekdayLabel_;
  QLabel* clockLabel_;
  QTimer* clock_;
  std::array<StampPanel, 2> panels_;
  attendance::TimePads pads_;
  int year_ = 0;
  int month_ = 0;
  uint32_t padsRecNo_ = 0;  // the cell the time pads were loaded from
  int padsColumn_ = -1;
  uint32_t keptRecNo_ = 0;  // the current cell over a model reset
  int keptColumn_ = 0;
};
