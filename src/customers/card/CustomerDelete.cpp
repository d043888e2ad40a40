// The deletion of a customer with its trips and statistics.
#include "customers/card/CustomerDelete.h"

#include <string>

#include "common/xModuleText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerEntry.h"
#include "data/units/ChangeLog.h"
#include "data/units/UnitOfWork.h"
#include "platform/CodePage.h"

namespace {

// Every trip whose DRH01 is `number` unlinked or deleted. The seek finds
// the next one each time because the handled row leaves the key.
xb::Status handleTrips(data::UnitOfWork& unit, xb::Table& drh, const std::string& number,
                       TripHandling how) {
  // A filter or scope left on the cursor would hide trips from the seek, and they would keep the
  // deleted number.
  if (xb::Status s = drh.setFilter(""); !s) return s;
  drh.clearScope();
  drh.setOrder("DRH01");
  for (;;) {
    if (xb::Status s = drh.seek(number, false); !s) return s;
    if (!drh.found()) return xb::Status::ok();
    // The number must not be blank here: an unlinked trip would then still match the key and be
    // found again without end. deleteCustomer calls this only for keyed rows.
    xb::Status s = how == TripHandling::Unlink
                       ? unit.update(drh, data::RowChange().setText("DRH01", ""))
                       : unit.remove(drh);
    if (!s) return s;
  }
}

xb::Status removeStats(data::UnitOfWork& unit, xb::Table& drs, const std::string& number) {
  if (xb::Status s = seekStats(drs, number); !s) return s;
  // A customer without statistics is no error; the deletion goes on.
  if (!drs.found()) return xb::Status::ok();
  return unit.remove(drs);
}

}  // namespace

xb::Status deleteCustomer(CardTables& t, uint32_t recNo, const std::string& shownNumber,
                          TripHandling trips, const QDateTime& now) {
  const std::string number = PadLeft(TrimStr(shownNumber), 10, ' ');
  const bool keyed = !TrimStr(number).empty();
  data::UnitOfWork unit(t.folder);
  unit.lockRow(t.drm, recNo);
  if (keyed) {
    // Whole tables are locked because the trips and the statistics row are looked up only after
    // begin().
    unit.lockTable(t.drh);
    unit.lockTable(t.drs);
    unit.lockTable(t.slevent);
  }
  if (xb::Status s = unit.begin(); !s) return s;
  if (xb::Status s = t.drm.goTo(recNo); !s) return s;
  // Tested after begin(), with the row locked, so the answer still holds when the row is removed.
  // Nothing has been written at this point.
  if (t.drm.deleted() || TrimStr(t.drm.getString("SLM05")) != TrimStr(number)) {
    return xb::Status::error(
        xb::StatusCode::NotFound,
        QStringLiteral("다른 사용자가 이 고객을 이미 삭제했거나 고객번호를 바꾸었습니다.\r"
                       "삭제하지 않았습니다."));
  }
  xb::Status s;
  if (keyed) {
    s = unit.append(t.slevent,
                    data::changeLogRow("DRM", cp949::fromUtf8Lossy("삭제"), number, "", now));
    // Each step runs only while the status is good, so a failure skips the commit as well.
    if (s) s = handleTrips(unit, t.drh, number, trips);
    if (s) s = removeStats(unit, t.drs, number);
  }
  // remove() works on the current row, so drm is set on the customer right before it.
  if (s) s = t.drm.goTo(recNo);
  if (s) s = unit.remove(t.drm);
  if (s) s = unit.commit();
  return s;
}
