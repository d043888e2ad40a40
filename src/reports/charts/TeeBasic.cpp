// The sales chart window.
#include "reports/charts/TeeBasic.h"

#include "platform/CodePage.h"

namespace {
// Copies the caller's labels and values into the dialog's chart model, pairing them up to the
// shorter list and sorting by value on request.
const ChartLook kSalesChartLook{"담당자", false, false};
}

TDemoForm::TDemoForm(QWidget* parent) : ChartDialog(kSalesChartLook, parent) {
  setObjectName(QStringLiteral("DemoForm"));
}

void TDemoForm::load() {
  model_.points.clear();
  for (size_t i = 0; i < Labels.size() && i < Values.size(); ++i)
    model_.points.push_back({Labels[i], Values[i]});
  if (SortByValue) model_.sortDescending();
  model_.seriesTitle = cp949::fromUtf8Lossy("타이틀");
}
