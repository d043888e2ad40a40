// The cancellations dialog.
#include "reports/trips/uDRRep94.h"

#include "reports/trips/uDRPrt94.h"

// Prints the trips marked "Y" in field 20, in date order within the scope, from the table and
// field prefix that source() answers; without a table nothing is filtered or printed.
TFormDRRep94::TFormDRRep94(AppContext& context, QWidget* parent)
    : SourceReportDialog(context, QStringLiteral("기간별 취소현황(접수일자/시간)"),
                         QStringLiteral("FormDRRep94"), parent) {}

void TFormDRRep94::print() {
  std::string p;
  xb::Table* table = source(&p);
  if (!table) return;
  reports::ConditionText filter(sourceScope(p));
  filter.add(p + "20=\"Y\"");
  orderByDateInScope(*table, p + "04");
  if (!applyFilter(*table, filter.text())) return;
  TDRPrt94(context_.dataFolder(), *table, p).PrintCancelled(sourceTitle("기간별 취소현황"));
}
