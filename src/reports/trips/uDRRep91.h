// TFormDRRep91 "기간별 매출집계(기간/드라이버)" and TFormDRRep92
// "일자별 매출집계(기간/일별누계)": the closed trips of a period, not cancelled,
// totalled per driver or per day. The menu asks the administrator password
// before opening them.
#pragma once

#include "platform/table/Table.h"
#include "reports/periods/PeriodReportDialog.h"

// What the two dialogs share: the scope on DRH, cancelled trips left out.
class ClosedTripTotalsDialog : public PeriodReportDialog {
  Q_OBJECT
 protected:
  using PeriodReportDialog::PeriodReportDialog;
  // Filters DRH to the scope, orders it by `tag` and answers the title
  // made of `name`; false when nothing may print.
  bool select(const char* name, const char* tag, std::string* title);
  xb::Table drh_;
};

class TFormDRRep91 : public ClosedTripTotalsDialog {
  Q_OBJECT
 public:
  explicit TFormDRRep91(AppContext& context, QWidget* parent = nullptr);

 private:
  void print() override;
};

class TFormDRRep92 : public ClosedTripTotalsDialog {
  Q_OBJECT
 public:
  explicit TFormDRRep92(AppContext& context, QWidget* parent = nullptr);

 private:
  void print() override;
};
