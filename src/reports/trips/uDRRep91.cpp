// The driver-totals and day-totals dialogs.
#include "reports/trips/uDRRep91.h"

#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "reports/trips/uDRPrt91.h"
#include "reports/trips/uDRPrt92.h"

// Prepares the closed-trip table for two summary prints that differ in their title, order and
// printer. Each print() calls select() first and builds its printer on the same drh_ only when the
// answer is true. The title is filled in before the filter is applied, so a false answer can still
// leave text in it.
bool ClosedTripTotalsDialog::select(const char* name, const char* tag, std::string* title) {
  if (!ensureOpen(drh_, DRHTableOpen)) return false;
  const reports::Scope scope = scopeBox()->scope();
  const reports::ScopeDates dates = scopeBox()->dates();
  *title = reports::scopeTitle(cp949::fromUtf8Lossy(name), scope, dates);
  reports::ConditionText filter(reports::scopeCondition("DRH04", scope, dates));
  filter.add("DRH20=\" \"");
  // The filter is applied with no tag selected; the order the print needs is chosen only once that
  // has succeeded.
  drh_.setOrder(0);
  if (!applyFilter(drh_, filter.text())) return false;
  // Wrapping the tag in a string_view compares its characters; a plain == would compare two
  // pointers.
  if (std::string_view(tag) == "DRH04")
    orderByDateInScope(drh_, tag);
  else
    drh_.setOrder(tag);
  return true;
}

TFormDRRep91::TFormDRRep91(AppContext& context, QWidget* parent)
    : ClosedTripTotalsDialog(context, QStringLiteral("기간별 매출집계(기간/드라이버)"),
                             QStringLiteral("FormDRRep91"), parent) {}

void TFormDRRep91::print() {
  std::string title;
  if (!select("기간별 매출집계", "DRH10", &title)) return;
  TDRPrt91(context_.dataFolder(), drh_).PrintDriverTotals(title);
}

TFormDRRep92::TFormDRRep92(AppContext& context, QWidget* parent)
    : ClosedTripTotalsDialog(context, QStringLiteral("일자별 매출집계(기간/일별누계)"),
                             QStringLiteral("FormDRRep92"), parent) {}

void TFormDRRep92::print() {
  std::string title;
  if (!select("일자별 매출집계", "DRH04", &title)) return;
  TDRPrt92(context_.dataFolder(), drh_).PrintDayTotals(title);
}
