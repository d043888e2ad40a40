// The marks and the notice-time recompute.
#include "dispatch/reception/ReceptionMarks.h"

#include <vector>

#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

// Edits reception rows one at a time, each through its own RowEdit and commit. A mark goes to the
// record number kept at loading and is refused unless the row is still that reception; the notice
// times gather the day's record numbers first, then visit each row again to write it.
xb::Status setReceptionMark(xb::Table& drd, const LoadedReception& loaded, const char* field,
                            bool on) {
  if (!drd.goTo(loaded.recNo).isOk() || drd.eof()) return receptionRefusal(kReceptionGoneMessage);
  xb::RowEdit row(drd);
  if (!row.ok() || !stillLoaded(drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
  if (xb::Status s = drd.setString(field, on ? cp949::fromUtf8Lossy("◈") : std::string()); !s)
    return s;
  return row.commit();
}

xb::Status recomputeNoticeTimes(xb::Table& drd, std::string_view date, int minutes, int* changed) {
  *changed = 0;
  const int order = drd.order();
  if (!drd.setOrder("DRD0409"))
    return xb::Status::error(xb::StatusCode::NotFound,
                             "접수자료 색인(DRD0409)이 없습니다. (DRD.DBF)");
  std::vector<uint32_t> rows;
  xb::Status s = drd.seek(date, false);
  for (;
       s && drd.found() && !drd.eof() && drd.getString("DRD04").compare(0, date.size(), date) == 0;
       s = drd.skip())
    rows.push_back(drd.recNo());
  // Comes before the status check, so a failed walk also gives the caller its order back.
  drd.setOrder(order);
  if (!s) return s;
  for (uint32_t recNo : rows) {
    if (xb::Status g = drd.goTo(recNo); !g) return g;
    xb::RowEdit row(drd);
    if (!row.ok()) continue;  // closed elsewhere meanwhile
    const std::string reservation = drd.getString("DRD07");
    // The row may have changed since the walk, so its date and reservation are tested on what it
    // holds now.
    if (drd.getTrimmed("DRD04") != date || isNoReservation(reservation)) continue;
    const auto notice = noticeTime(reservation, minutes);
    if (!notice) continue;
    if (xb::Status w = drd.setString("DRD09", *notice); !w) return w;
    // The first failure ends the run; rows committed before it stay written and counted in
    // *changed.
    if (xb::Status w = row.commit(); !w) return w;
    ++*changed;
  }
  return xb::Status::ok();
}
