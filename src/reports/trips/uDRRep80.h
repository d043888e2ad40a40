// TFormDRRep80 "기간별 매출현황(기간별/업소/고객분류)": closed trips of a period by
// date, for one shop or all, for one customer class or all.
#pragma once

#include <string>

#include "platform/table/Table.h"
#include "reports/periods/PeriodReportDialog.h"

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
  // Keeps in the trips' row set those whose customer has the class.
  bool narrowToClass(const std::string& customerClass);

  xb::Table drh_, drm_;
  std::string shopNumber_;
  QLineEdit* xEditCorp;
  TxEdit* xEditSLM04;
};
