// The group of the registration and trip range dialogs: a day, a month or
// a period chosen by radio button, with only the chosen kind's date fields
// visible. Starts on the day of `today`, the month, and the month's first
// day to `today` for the period.
#pragma once

#include <QDate>
#include <QGroupBox>
#include <string>

#include "customers/registers/RegisterView.h"

class QButtonGroup;
class TxEdit;

class RangeKindBox : public QGroupBox {
  Q_OBJECT
 public:
  // With `allCaption` a fourth choice (id 4) takes every date: no field.
  RangeKindBox(const QString& caption, const QDate& today, const char* allCaption = nullptr,
               QWidget* parent = nullptr);

  RangeKind kind() const;
  // The day, the month "YYYY.MM" or the period's first day (empty for
  // every date); the period's last day (empty for the other kinds).
  std::string from() const;
  std::string to() const;
  // Checks the kind's button, shows its fields and focuses the first.
  void choose(RangeKind kind);

  TxEdit* dayField() const { return day_; }
  TxEdit* monthField() const { return month_; }
  TxEdit* startField() const { return start_; }
  TxEdit* endField() const { return end_; }

 private:
  QButtonGroup* kinds_;
  TxEdit *day_, *month_, *start_, *end_;
};

// What a range dialog hands back after OK: the chosen kind and its dates.
struct RangeChoice {
  RangeKind Kind = RangeKind::Day;
  std::string From;  // the day, the month "YYYY.MM" or the period's first day
  std::string To;    // the period's last day

  void takeFrom(const RangeKindBox& box);
};
