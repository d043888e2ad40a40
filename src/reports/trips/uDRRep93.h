// TFormDRRep93 "기간별 미입현황(기간/드라이버) ": assigned trips of a period whose
// deposit has no date yet, for one driver or all, on receptions or closed
// trips. The menu asks the administrator password before opening it.
#pragma once

#include <string>

#include "reports/periods/SourceReportDialog.h"

class TFormDRRep93 : public SourceReportDialog {
  Q_OBJECT
 public:
  // `pickDriver` unset: the driver stays "all" and "테이블" is disabled.
  TFormDRRep93(AppContext& context, DriverPicker pickDriver, QWidget* parent = nullptr);

  // The driver condition as the picker sets it.
  void chooseDriver(const std::string& name);

 private:
  void print() override;

  std::string driver_;
  QLineEdit* xEditName;
};
