// The receptions-or-closed-trips report frame.
#include "reports/periods/SourceReportDialog.h"

#include <QRadioButton>

#include "data/tables/TripTables.h"
#include "platform/CodePage.h"

// Adds one source choice to the period report frame and derives the table, title and date
// condition from it. The button is read anew on each call, so source() and sourceTitle() agree
// only while the choice stays unchanged between them. source() comes first, because sourceScope()
// needs the prefix it hands back.
SourceReportDialog::SourceReportDialog(AppContext& context, const QString& caption,
                                       const QString& objectName, QWidget* parent)
    : PeriodReportDialog(context, caption, objectName, parent) {
  RadioButtonDRH = addSourceChoice();
}

xb::Table* SourceReportDialog::source(std::string* prefix) {
  const bool closed = RadioButtonDRH->isChecked();
  *prefix = closed ? "DRH" : "DRD";
  xb::Table& table = closed ? drh_ : drd_;
  return ensureOpen(table, closed ? DRHTableOpen : DRDTableOpen) ? &table : nullptr;
}

std::string SourceReportDialog::sourceTitle(const char* name) const {
  const bool closed = RadioButtonDRH->isChecked();
  return reports::scopeTitle(cp949::fromUtf8Lossy(name), scopeBox()->scope(), scopeBox()->dates()) +
         cp949::fromUtf8Lossy(closed ? " - 마감자료" : " - 접수자료");
}

std::string SourceReportDialog::sourceScope(const std::string& prefix) const {
  // With the prefix "DRH" the condition falls on field DRH04, with "DRD" on DRD04.
  return reports::scopeCondition(prefix + "04", scopeBox()->scope(), scopeBox()->dates());
}
