// TDemoForm2: the shop sales chart window of the per-shop statistics: the
// previous and the current period's sales of up to ten shops as two series
// side by side, with the sales chart's types, 3D look, zoom, scroll and
// print preview. "옵션" works on the bar and the horizontal-bar page:
// stacked bars put each shop's previous and current bar on one another.
// Kept beside TDemoForm, not merged: it compares two series per shop where
// that one draws a single, sortable series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/charts/ChartDialog.h"

class TDemoForm2 : public ChartDialog {
  Q_OBJECT
 public:
  explicit TDemoForm2(QWidget* parent = nullptr);

  // Set by the caller before showing, with the texts and the window's
  // caption; the category caption defaults to "업체명".
  std::vector<int64_t> PreviousValues;
  std::vector<int64_t> CurrentValues;
  std::string PreviousTitle;  // CP949
  std::string CurrentTitle;

 private:
  void load() override;
};
