// The two marking phases of the multi-criteria customer selection.
#include "customers/selection/GuestScopeRun.h"

#include <vector>

#include "customers/selection/SelectionMark.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Marks customers by writing a token into SLM99, in up to two passes. The statistics pass filters
// DRS rows and looks up each one's customer by SLM05; the customer pass filters the customer table
// itself, narrowed to rows already carrying the opener's token if there are any, and marks with a
// newly drawn token. The passes are linked through the marks in the table, so their order matters.
// Both collect record numbers first and write afterwards, and a failure is returned with the
// engine's code and a message for the operator.
xb::Status refusedFilter(const xb::Status& engine) {
  return xb::Status::error(
      engine.code(),
      QStringLiteral("검색 조건을 처리할 수 없어 선택을 중단했습니다.\n%1").arg(engine.message()));
}

xb::Status stoppedAt(const xb::Status& engine, int marked) {
  return xb::Status::error(
      engine.code(),
      QStringLiteral("%1명을 선택한 뒤 중단했습니다.\n%2").arg(marked).arg(engine.message()));
}

// customerPhase states the same rule as filter text, so a change here must be made there too.
bool takesMessages(const xb::Table& drm) {
  return !drm.getBool("SMS_NO") && drm.getString("CID12").rfind("01", 0) == 0;
}

xb::Status mark(xb::Table& drm, std::string_view token) {
  xb::RowEdit edit(drm);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = drm.setString("SLM99", token); !s) return s;
  return edit.commit();
}

// The rows of `t` passing its filter, in natural order.
xb::Status passingRows(xb::Table& t, std::vector<uint32_t>* rows) {
  rows->clear();
  for (xb::Status s = t.goTop(); !t.eof(); s = t.skip(1)) {
    if (!s) return s;
    rows->push_back(t.recNo());
  }
  return xb::Status::ok();
}

// Restores a cursor's order whichever way a phase ends.
struct OrderKeeper {
  xb::Table& t;
  int order;
  explicit OrderKeeper(xb::Table& table) : t(table), order(table.order()) {}
  ~OrderKeeper() { t.setOrder(order); }
};

xb::Status statisticsPhase(GuestScopeRun& run, const std::string& text) {
  xb::Table& drm = *run.customers;
  xb::Table& drs = *run.statistics;
  OrderKeeper keep(drm);
  // The seek in the loop needs the customer-number order; OrderKeeper puts the old one back on
  // every return.
  if (!drm.setOrder("SLM05"))
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("SLM05 태그가 없습니다."));
  drs.setOrder(0);
  if (xb::Status s = drs.setFilter(text); !s) return refusedFilter(s);
  std::vector<uint32_t> rows;
  xb::Status status = passingRows(drs, &rows);
  for (size_t i = 0; status && i < rows.size(); ++i) {
    if (run.progress) run.progress(int(i), int(rows.size()));
    if (status = drs.goTo(rows[i]); !status) break;
    if (status = drm.seek(drs.getString("SLM05"), false); !status) break;
    // A statistics row without a customer is passed over and is no error. The message test is made
    // here because its fields belong to the customer, out of reach of the DRS filter.
    if (!drm.found() || (run.smsOnly && !takesMessages(drm))) continue;
    if (status = mark(drm, run.selectionToken); status) ++run.markedByStatistics;
  }
  (void)drs.setFilter("");
  // Marks already written stay, and the message gives their number.
  return status ? status : stoppedAt(status, run.markedByStatistics);
}

xb::Status customerPhase(GuestScopeRun& run, std::string text) {
  xb::Table& drm = *run.customers;
  if (run.smsOnly) text += " .and. (.NOT. SMS_NO) .and. (CID12 = \"01\")";
  OrderKeeper keep(drm);
  uint32_t carriers = 0;
  // Counts carriers of the token whoever wrote it, so rows marked before this run narrow the
  // selection as well. With no carriers the card conditions apply alone.
  if (xb::Status s = drm.countWhere(selectedFilter(run.selectionToken), &carriers); !s) return s;
  const std::string filter =
      carriers ? "(" + selectedFilter(run.selectionToken) + ") .and. " + text : text;
  drm.setOrder(0);
  if (xb::Status s = drm.setFilter(filter); !s) return refusedFilter(s);
  // The rows must be collected before marking: the filter may test SLM99 for the old token, and a
  // row given the new one drops out of it.
  std::vector<uint32_t> rows;
  if (xb::Status s = passingRows(drm, &rows); !s) return s;
  // When the statistics phase marked some and none of them meets the card
  // conditions, its marks must not stand as the selection: a fresh token
  // that nobody carries becomes the result.
  if (rows.empty() && carriers == 0) return xb::Status::ok();
  std::string token;
  if (xb::Status s = drawSelectionToken(drm, kCustomerTokenDigits, &token, run.random); !s)
    return s;
  // Set before the first write, so after a stop midway the caller still knows which token the
  // marked rows carry.
  run.resultToken = token;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (run.progress) run.progress(int(i), int(rows.size()));
    xb::Status s = drm.goTo(rows[i]);
    if (s) s = mark(drm, token);
    if (!s) return stoppedAt(s, run.markedByCustomers);
    ++run.markedByCustomers;
  }
  return xb::Status::ok();
}

}  // namespace

// Clears the results first, so a run object can be used again. An error in the statistics phase
// keeps the customer phase from starting, and two empty texts mark nothing and succeed.
xb::Status runGuestScope(GuestScopeRun& run, const ScopeTexts& texts) {
  run.resultToken.clear();
  run.markedByStatistics = run.markedByCustomers = 0;
  if (!texts.statistics.empty())
    if (xb::Status s = statisticsPhase(run, texts.statistics); !s) return s;
  if (!texts.customers.empty()) return customerPhase(run, texts.customers);
  return xb::Status::ok();
}
