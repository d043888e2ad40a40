// TFormDRRep94 "기간별 취소현황(접수일자/시간)": the cancelled receptions or closed
// trips of a period with their reasons.
#pragma once

#include "reports/periods/SourceReportDialog.h"

class TFormDRRep94 : public SourceReportDialog {
  Q_OBJECT
 public:
  explicit TFormDRRep94(AppContext& context, QWidget* parent = nullptr);

 private:
  void print() override;
};
