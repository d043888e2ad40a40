// TFormDRRep80 "기간별 매출현황(기간별/업소/고객분류)": closed trips of a period by
// date, for one shop or all, for one customer class or all.
#pragma once

#include <string>

#include "platform/table/Table.h"
#include "reports/periods/PeriodReportDialog.h"

class ReportRows;
class TxEdit;

class TFormDRRep80 : public PeriodReportDialog {
  Q_OBJECT
 public:
  explicit TFormDRRep80(AppContext& context, QWidget* parent = nullptr);

  // The shop condition as the shop search sets it: number as stored.
  void chooseShop(const std::string& number, const std::string& name);
  TxEdit* classEdit() const { return xEditSLM04; }

 private:
  void print() override;
  // Narrows the customers to those of the class (told when it fails).
  bool classCustomers(const std::string& customerClass);
  // Whether the trip `row`'s customer is among them.
  xb::Status hasClass(const ReportRows& row, bool* keep);

  xb::Table drh_, drm_;
  std::string shopNumber_;
  QLineEdit* xEditCorp;
  TxEdit* xEditSLM04;
};
