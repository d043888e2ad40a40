// The attendance window's grid model over a month table: the driver's name,
// the 31 day statuses (editable, each written to its own field at once) and
// the two counts, with the shown month's Sundays in red.
#pragma once

#include <set>

#include "common/grids/TableModel.h"

class AttendanceModel : public TableModel {
  Q_OBJECT
 public:
  // Columns: 0 the name, 1..31 the days, 32 late, 33 absent.
  static constexpr int kFirstDay = 1;
  static constexpr int kLateColumn = 32;
  static constexpr int kAbsentColumn = 33;

  // `month` must outlive the model.
  explicit AttendanceModel(xb::Table& month, QObject* parent = nullptr);

  // The days shown in red; replaces those of the month shown before.
  void setSundays(const std::set<int>& days);
  // The field a column shows ("DRMON02", "D05", ...).
  static std::string fieldOf(int column);
  static bool isDayColumn(int column) { return column >= kFirstDay && column < kLateColumn; }

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Writes the typed status into the day's field alone; a refusal is told.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  bool isSunday(int column) const;

  xb::Table& month_;
  std::set<int> sundays_;
};
