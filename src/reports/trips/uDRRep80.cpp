// The sales-by-day report dialog.
#include "reports/trips/uDRRep80.h"

#include "common/edit/xEdit.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/ReportRows.h"
#include "reports/trips/uDRPrt80.h"

// Prints closed trips by date for the chosen period, shop and customer class. Period and shop go
// into the trip table's filter. The class is a field of the customer table, so classCustomers
// narrows that table first and hasClass then looks up each row's customer in it.
TFormDRRep80::TFormDRRep80(AppContext& context, QWidget* parent)
    : PeriodReportDialog(context, QStringLiteral("기간별 매출현황(기간별/업소/고객분류)"),
                         QStringLiteral("FormDRRep80"), parent) {
  xEditCorp = addShopChoice(
      [this](const std::string& number, const std::string& name) { chooseShop(number, name); });
  xEditSLM04 = new TxEdit;
  xEditSLM04->setObjectName(QStringLiteral("xEditSLM04"));
  xEditSLM04->SetMaxLength(16);
  addCondition(QStringLiteral("고객분류"), xEditSLM04);
}

void TFormDRRep80::chooseShop(const std::string& number, const std::string& name) {
  // The filter compares this stored number; the edit shows only the name.
  shopNumber_ = number;
  xEditCorp->setText(cp949::toQString(reports::trimRight(name)));
}

void TFormDRRep80::print() {
  if (!ensureOpen(drh_, DRHTableOpen)) return;
  const reports::Scope scope = scopeBox()->scope();
  const reports::ScopeDates dates = scopeBox()->dates();
  const std::string title =
      reports::scopeTitle(cp949::fromUtf8Lossy("기간별 운행(마감) 현황"), scope, dates);
  reports::ConditionText filter(reports::scopeCondition("DRH04", scope, dates));
  const bool oneShop = !reports::isBlank(shopNumber_);
  if (oneShop) filter.whole("DRH13C", shopNumber_, 10);
  if (!applyFilter(drh_, filter.text())) return;
  orderByDateInScope(drh_, "DRH04");
  TDRPrt80 report(context_.dataFolder(), drh_);
  const std::string customerClass = reports::trimRight(xEditSLM04->Text());
  // With no class Keep stays unset, and the print is then free to walk the cursor instead of
  // holding all rows in memory.
  if (!customerClass.empty()) {
    if (!classCustomers(customerClass)) return;
    report.Keep = [this](const ReportRows& row, bool* keep) { return hasClass(row, keep); };
  }
  // One shop reverses both switches; otherwise they have the values TDRPrt80 starts with.
  report.SubtotalsAtEnd = !oneShop;
  report.NoGroupSubtotals = oneShop;
  report.PrintSalesByDay(title);
}

bool TFormDRRep80::classCustomers(const std::string& customerClass) {
  if (!ensureOpen(drm_, DRMTableOpen)) return false;
  drm_.setOrder(0);
  if (!applyFilter(drm_, reports::ConditionText().startsWith("SLM04", customerClass).text()))
    return false;
  // hasClass seeks customer numbers, so this order must be set before the print begins.
  drm_.setOrder("SLM05");
  return true;
}

xb::Status TFormDRRep80::hasClass(const ReportRows& row, bool* keep) {
  const std::string customer = row.getString(row.fieldIndex("DRH01"));
  *keep = false;
  // A trip without a customer number has no class and is dropped without a seek.
  if (customer.find_first_not_of(' ') == std::string::npos) return xb::Status::ok();
  xb::Status status = drm_.seek(customer, false);
  *keep = status && drm_.found();
  // A failed seek is handed back, which stops the print with its message; a mere miss only drops
  // the row.
  return status;
}
