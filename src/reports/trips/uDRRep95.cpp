// The referrer-use dialog.
#include "reports/trips/uDRRep95.h"

#include <QLineEdit>

#include "customers/card/uDRGuestSeek.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "reports/trips/uDRPrt95.h"

// Lists closed trips that carry a referrer number in DRH40, for one referrer or for all. The
// choice row stores the number in referrer_ and shows only the name; print() later matches on the
// number. The report works on two tables, the trips and a second one ordered by SLM05, both local
// to one print.
TFormDRRep95::TFormDRRep95(AppContext& context, QWidget* parent)
    : PeriodReportDialog(context, QStringLiteral("추천인 이용현황(기간/추천인) "),
                         QStringLiteral("FormDRRep95"), parent) {
  xEditName = addChoice(
      QStringLiteral("추천인"), QStringLiteral("xEditName"),
      [this] {
        TFormDRGuestSeek search(context_, this);
        // A cancelled search leaves the earlier referrer in place.
        if (search.exec() == QDialog::Accepted)
          chooseReferrer(search.SelectedNumber, search.SelectedName);
      },
      [this] { chooseReferrer({}, {}); });
}

void TFormDRRep95::chooseReferrer(const std::string& number, const std::string& name) {
  referrer_ = number;
  xEditName->setText(cp949::toQString(name));
}

void TFormDRRep95::print() {
  // The trips and the names are opened for one print and closed after it.
  xb::Table drh, drs;
  if (!ensureOpen(drh, DRHTableOpen) || !ensureOpen(drs, DRSTableOpen)) return;
  const reports::Scope scope = scopeBox()->scope();
  const reports::ScopeDates dates = scopeBox()->dates();
  reports::ConditionText filter(reports::scopeCondition("DRH04", scope, dates));
  // A number of blanks only counts as no choice, the same as the empty one the clear action sets.
  const bool one = referrer_.find_first_not_of(' ') != std::string::npos;
  if (one)
    filter.whole("DRH40", referrer_, 10);
  else
    filter.add("(DRH40 > SPACE(10))");
  // The filter goes on without a tag order; DRH40 is selected afterwards so that one referrer's
  // trips follow each other.
  drh.setOrder(0);
  if (!applyFilter(drh, filter.text())) return;
  drh.setOrder("DRH40");
  drs.setOrder("SLM05");
  TDRPrt95 report(context_.dataFolder(), drh, drs);
  // With one referrer there is a single group, so the subtotals at the end are dropped.
  report.SubtotalsAtEnd = !one;
  report.PrintReferrerUse(
      reports::scopeTitle(cp949::fromUtf8Lossy("추천인 이용 현황"), scope, dates) +
      cp949::fromUtf8Lossy(" - 마감자료"));
}
