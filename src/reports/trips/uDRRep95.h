// TFormDRRep95 "추천인 이용현황(기간/추천인) ": closed trips of a period made by
// referred customers, for one referrer or all, grouped by the referrer.
#pragma once

#include <string>

#include "platform/table/Table.h"
#include "reports/periods/PeriodReportDialog.h"

class TFormDRRep95 : public PeriodReportDialog {
  Q_OBJECT
 public:
  explicit TFormDRRep95(AppContext& context, QWidget* parent = nullptr);

  // The referrer as the customer search sets it: number as stored.
  void chooseReferrer(const std::string& number, const std::string& name);

 private:
  void print() override;

  std::string referrer_;
  QLineEdit* xEditName;
};
