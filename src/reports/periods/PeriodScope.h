// The date scope box of the period report dialogs: three choices (day,
// month, from-to period) and the date fields of the chosen one, filled from
// the system date. Enter in the day or month field, or in the period's last
// field, runs `leave` (the dialog moves the focus to its OK, which Enter
// never presses); in the period's first it moves to the last.
#pragma once

#include <QGroupBox>
#include <functional>

#include "reports/periods/ReportScope.h"

class QButtonGroup;
class TxEdit;

class PeriodScope : public QGroupBox {
  Q_OBJECT
 public:
  PeriodScope(const QDate& today, std::function<void()> leave, QWidget* parent = nullptr);

  reports::Scope scope() const;
  reports::ScopeDates dates() const;
  // Chooses `scope` and shows only its fields, focusing the first
  // (ShowScopeEdits).
  void choose(reports::Scope scope);

  TxEdit* dayEdit() const { return day_; }
  TxEdit* monthEdit() const { return month_; }
  TxEdit* fromEdit() const { return from_; }
  TxEdit* toEdit() const { return to_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QButtonGroup* choices_;
  TxEdit* day_;
  TxEdit* month_;
  TxEdit* from_;
  TxEdit* to_;
  std::function<void()> leave_;
};
