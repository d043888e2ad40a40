// The save of a new and of a changed customer.
#include "customers/card/CustomerSave.h"

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerKeys.h"
#include "data/units/ChangeLog.h"
#include "data/units/FieldFit.h"
#include "data/units/UnitOfWork.h"
#include "platform/CodePage.h"

namespace {

// The row as it stands now with every member the operator changed over it.
CustomerEntry merge(CustomerEntry now, const CustomerEntry& shown, const CustomerEntry& edited) {
  // The test is edited against shown, not against the row: shown A and left at A while the row
  // became B keeps B, but A edited to C stores C over B.
  for (const CustomerField& f : customerFields()) {
    if (edited.*f.member != shown.*f.member) now.*f.member = edited.*f.member;
  }
  if (edited.memo != shown.memo) now.memo = edited.memo;
  return now;
}

// Merges the counters by the same rule. With 5 trips shown and left at 5 while another PC raised
// the row to 6, the 6 stays; edited to 9, the result is 9, not a sum.
CustomerStats merge(CustomerStats now, const CustomerStats& shown, const CustomerStats& edited) {
  // Generic in the member type, since the list below mixes text and number members.
  auto take = [&](auto CustomerStats::*m) {
    if (edited.*m != shown.*m) now.*m = edited.*m;
  };
  take(&CustomerStats::referrerNo);
  take(&CustomerStats::referrerName);
  take(&CustomerStats::points);
  take(&CustomerStats::referrals);
  take(&CustomerStats::total);
  take(&CustomerStats::lastTrip);
  take(&CustomerStats::trips);
  take(&CustomerStats::amount);
  return now;
}

// Writes the statistics row of `entry`. A found row gets `edited` whole
// when nothing was shown (a new card), else only what changed from `shown`
// over its counters as they stand; without a row one is appended.
xb::Status writeStats(data::UnitOfWork& unit, xb::Table& drs, const CustomerEntry& entry,
                      const CustomerStats* shown, const CustomerStats& edited) {
  xb::Status s = seekStats(drs, entry.number);
  if (s && drs.found()) {
    const CustomerStats values = shown ? merge(readStats(drs), *shown, edited) : edited;
    return unit.update(drs, statsChange(entry, values, false));
  }
  // A seek that succeeds without a match falls through to the append; only a failed seek ends
  // here.
  if (!s) return s;
  return unit.append(drs, statsChange(entry, edited, true));
}

}  // namespace

// Both saves call this before they lock or write, so a counter that does not fit ends the save
// with nothing begun. The first misfit ends the loop.
xb::Status checkStatsFit(const CardTables& t, const CustomerStats& s) {
  const struct {
    const char* field;
    const char* label;
    int64_t value;
  } counters[] = {{"DRS03", "잔여포인트", s.points},
                  {"DRS04", "추천실적", s.referrals},
                  {"DRS05", "전체실적", s.total},
                  {"DRS07", "거래횟수", s.trips},
                  {"DRS08", "누적금액", s.amount}};
  for (const auto& c : counters) {
    if (xb::Status st = checkFits(t.drs, c.field, QString::fromUtf8(c.label), c.value); !st)
      return st;
  }
  return xb::Status::ok();
}

SaveResult saveNewCustomer(CardTables& t, CustomerEntry entry, const CustomerStats& stats,
                           bool allocate, const QDateTime& now) {
  if (xb::Status s = checkStatsFit(t, stats); !s) return saveFailed(s);
  // Kept for the setOrder calls below, which put the caller's order back on the taken, the failed
  // and the finished path alike.
  const int order = t.drm.order();
  data::UnitOfWork unit(t.folder);
  unit.lockTable(t.drm);
  unit.lockTable(t.drs);
  unit.lockTable(t.slevent);
  if (xb::Status s = unit.begin(); !s) return saveFailed(s);
  bool taken = false;
  // The row is built by a callback because the number may be known only under the lock:
  // appendNewCard gets &entry.number, and the lambda holds entry by reference, so it sees a number
  // put there.
  xb::Status s = appendNewCard(
      unit, t.drm, allocate,
      [&entry](bool withNumber) { return customerChange(entry, withNumber); }, &entry.number,
      &taken);
  if (taken) {
    t.drm.setOrder(order);
    return numberTaken();  // the unit ends here and lets go of its locks
  }
  const uint32_t recNo = t.drm.recNo();
  if (s)
    s = unit.append(t.slevent,
                    data::changeLogRow("DRM", cp949::fromUtf8Lossy("입력"), entry.number, "", now));
  if (s) s = writeStats(unit, t.drs, entry, nullptr, stats);
  if (s) s = unit.commit();
  t.drm.setOrder(order);
  if (!s) return saveFailed(s);
  (void)t.drm.goTo(recNo);
  return saveDone(entry.number, recNo);
}

SaveResult saveChangedCustomer(CardTables& t, uint32_t recNo, const CustomerEntry& shown,
                               const CustomerStats& shownStats, const CustomerEntry& edited,
                               const CustomerStats& editedStats, const QDateTime& now) {
  if (xb::Status s = checkStatsFit(t, editedStats); !s) return saveFailed(s);
  // Without a number nothing is written to DRS or the change log, so those tables are not locked
  // either.
  const bool keyed = !TrimStr(shown.number).empty();
  data::UnitOfWork unit(t.folder);
  // One row is enough here, as no number is handed out; the save of a new customer locks the whole
  // table.
  unit.lockRow(t.drm, recNo);
  if (keyed) {
    unit.lockTable(t.drs);
    unit.lockTable(t.slevent);
  }
  if (xb::Status s = unit.begin(); !s) return saveFailed(s);
  xb::Status s = t.drm.goTo(recNo);
  // Both numbers are trimmed, so a difference in padding alone does not count as renumbering.
  if (s && (t.drm.deleted() || TrimStr(t.drm.getString("SLM05")) != TrimStr(shown.number))) {
    return saveFailed(xb::Status::error(
        xb::StatusCode::NotFound,
        QStringLiteral("다른 사용자가 이 고객을 삭제했거나 고객번호를 바꾸었습니다.\r"
                       "저장하지 않았습니다. 고객자료를 다시 확인하십시오.")));
  }
  CustomerEntry merged = merge(readCustomer(t.drm), shown, edited);
  // The row's own number replaces the card's, so the log and the statistics seek use the stored
  // form.
  merged.number = t.drm.getString("SLM05");
  if (s) s = unit.update(t.drm, customerChange(merged, false));
  if (s && keyed) {
    s = unit.append(
        t.slevent, data::changeLogRow("DRM", cp949::fromUtf8Lossy("수정"), merged.number, "", now));
    if (s) s = writeStats(unit, t.drs, merged, &shownStats, editedStats);
  }
  if (s) s = unit.commit();
  if (!s) return saveFailed(s);
  (void)t.drm.goTo(recNo);
  return saveDone(merged.number, recNo);
}
