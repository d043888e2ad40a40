// The refresh of the cards' trip counts and amounts.
#include "customers/card/PerformanceRefresh.h"

#include <QString>
#include <vector>

#include "common/xModuleText.h"
#include "customers/card/CustomerEntry.h"
#include "data/units/FieldFit.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Copies trip counts or amounts from the statistics rows onto the customer rows in two passes. The
// first reads and checks without a lock and builds a plan of record numbers and values; the second
// takes DRM's table lock and writes the plan. The statistics are not read again in between, so the
// values written are those of the first pass.
struct Refresh {
  uint32_t recNo;
  int64_t value;
};

}  // namespace

xb::Status refreshPerformance(xb::Table& drm, xb::Table& drs, Performance which,
                              const std::function<void()>& step) {
  const char* target = which == Performance::Count ? "DRM03" : "DRM04";
  const char* source = which == Performance::Count ? "DRS07" : "DRS08";
  const QString label = QString::fromUtf8(which == Performance::Count ? "실적횟수" : "실적금액");
  std::vector<Refresh> plan;
  drm.setOrder(0);
  for (xb::Status s = drm.goTop(); !drm.eof(); s = drm.skip(1)) {
    if (!s) return s;
    const std::string number = drm.getString("SLM05");
    xb::Status found = seekStats(drs, number);
    if (!found) return found;
    // A blank number counts as having no statistics row, whatever the seek found, and gives 0.
    const int64_t value = drs.found() && !TrimStr(number).empty() ? drs.getInt(source) : 0;
    if (xb::Status fit =
            checkFits(drm, target,
                      label + QStringLiteral(" (고객번호 ") +
                          QString::fromStdString(TrimStr(number)) + QStringLiteral(")"),
                      value);
        !fit)
      return fit;
    plan.push_back({drm.recNo(), value});
  }
  drs.setOrder(0);
  if (xb::Status s = drm.lockTable(); !s) return s;
  size_t done = 0;
  xb::Status s;
  for (const Refresh& r : plan) {
    s = drm.goTo(r.recNo);
    // Rows deleted since the first pass are passed over but still count as done.
    if (s && !drm.deleted() && drm.getInt(target) != r.value) {
      xb::RowEdit edit(drm);  // under the table lock, which it leaves held
      s = edit.ok() ? drm.setInt(target, r.value) : edit.status();
      if (s) s = edit.commit();
    }
    if (!s) break;
    ++done;
    if (step) step();
  }
  (void)drm.unlock();
  if (s) return s;
  // With 200 planned and the 51st failing, the message says 50 of 200.
  return xb::Status::error(
      s.code(),
      s.message() + QStringLiteral("\r%1명 중 %2명까지 처리했습니다.").arg(plan.size()).arg(done));
}
