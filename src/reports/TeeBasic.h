// TDemoForm: the sales chart window of reports 81 and 90: one series of
// labelled values shown as a line, bar, horizontal bar, area, point, pie,
// fast line or arrow chart, with 3D look, zoom, scroll and print preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/ChartDialog.h"

class TDemoForm : public ChartDialog {
  Q_OBJECT
 public:
  explicit TDemoForm(QWidget* parent = nullptr);

  // Set by the caller before showing; texts CP949.
  std::vector<std::string> Labels;
  std::vector<int64_t> Values;
  std::string ChartTitle;
  std::string CategoryCaption;  // empty: "담당자"
  std::string ValueCaption;     // empty: "매출액"
  bool ShowAllPoints = false;   // every point is shown whatever it says
  bool SortByValue = false;

 private:
  void load() override;
};
