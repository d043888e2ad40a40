// TDemoForm: the sales chart window of reports 81 and 90: one series of
// labelled values shown as a line, bar, horizontal bar, area, point, pie,
// fast line or arrow chart, with 3D look, zoom, scroll and print preview.
#pragma once

#include <cstdint>
#include <vector>

#include "reports/charts/ChartDialog.h"

class TDemoForm : public ChartDialog {
  Q_OBJECT
 public:
  explicit TDemoForm(QWidget* parent = nullptr);

  // Set by the caller before showing, with the texts; the category caption
  // defaults to "담당자".
  std::vector<int64_t> Values;
  bool ShowAllPoints = false;  // every point is shown whatever it says
  bool SortByValue = false;

 private:
  void load() override;
};
