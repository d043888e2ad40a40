// The shop sales chart window.
#include "reports/charts/TeeBasic2.h"

#include <algorithm>

namespace {
// Turns the caller's labels and two periods' values into a chart model with two series.
const ChartLook kShopChartLook{"업체명", true, true};
}

TDemoForm2::TDemoForm2(QWidget* parent) : ChartDialog(kShopChartLook, parent) {
  setObjectName(QStringLiteral("DemoForm2"));
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TDemoForm2::load() {
  model_.points.clear();
  model_.comparison.clear();
  model_.compared = true;
  // Points and comparison share one index, so the shortest list decides: 10 labels with 8 previous
  // values give 8 shops.
  const size_t n = std::min({Labels.size(), PreviousValues.size(), CurrentValues.size()});
  for (size_t i = 0; i < n; ++i) {
    model_.points.push_back({Labels[i], CurrentValues[i]});
    model_.comparison.push_back(PreviousValues[i]);
  }
  model_.seriesTitle = CurrentTitle;
  model_.comparisonTitle = PreviousTitle;
}
