// The save of a new and of a changed shop, and its deletion.
#include "customers/shops/ShopSave.h"

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/shops/ShopKeys.h"
#include "customers/shops/ShopTables.h"
#include "data/units/ChangeLog.h"
#include "data/units/FieldFit.h"
#include "data/units/UnitOfWork.h"
#include "platform/CodePage.h"

namespace {

// Every operation gathers its locks in a UnitOfWork, begins it, then writes the shop row and its
// change-log row and commits. Changing and deleting first compare the row under its lock with the
// number the card showed. The statuses are chained with `if (s)`, so the first failure skips all
// later writes and the commit. The functions move the cursors of the ShopTables they are given,
// which must be open.
data::RowChange shopLogRow(const char* job, const std::string& number, const QDateTime& now) {
  return data::changeLogRow("SLC", cp949::fromUtf8Lossy(job), number, "", now);
}

// The row `recNo` under its lock is still the live shop `number`.
xb::Status stillTheShop(xb::Table& slc, uint32_t recNo, const std::string& number,
                        const QString& notDone) {
  // Both tests are needed: a deleted row can still be reached by its record number, and a live one
  // may carry another number by now. Trimming lets a blank-padded stored number equal a typed one.
  if (xb::Status s = slc.goTo(recNo); !s) return s;
  if (!slc.deleted() && TrimStr(slc.getString("SLM05")) == TrimStr(number)) return xb::Status::ok();
  return xb::Status::error(
      xb::StatusCode::NotFound,
      QStringLiteral("다른 사용자가 이 업체를 삭제했거나 관리번호를 바꾸었습니다.\r%1")
          .arg(notDone));
}

}  // namespace

xb::Status checkShopFits(const ShopTables& t, const ShopEntry& e) {
  for (const ShopNumberField& f : shopNumberFields()) {
    if (xb::Status s = checkFits(t.slc, f.field, QString::fromUtf8(f.label), e.*f.member); !s)
      return s;
  }
  return xb::Status::ok();
}

SaveResult saveNewShop(ShopTables& t, ShopEntry entry, bool allocate, const QDateTime& now) {
  if (xb::Status s = checkShopFits(t, entry); !s) return saveFailed(s);
  // Read before the append and put back on both ways out after it, so the card keeps its browse
  // order.
  const int order = t.slc.order();
  data::UnitOfWork unit(t.folder);
  unit.lockTable(t.slc);
  unit.lockTable(t.slevent);
  if (xb::Status s = unit.begin(); !s) return saveFailed(s);
  bool taken = false;
  // The entry is captured by reference and its number is also passed as the output, so a number
  // allocated under the lock is the one used by the log row and the result below.
  xb::Status s = appendNewCard(
      unit, t.slc, allocate, [&entry](bool withNumber) { return shopChange(entry, withNumber); },
      &entry.number, &taken);
  if (taken) {
    t.slc.setOrder(order);
    return numberTaken();  // the unit ends here and lets go of its locks
  }
  // Taken before the log row, the commit and the order change, since the final goTo needs the new
  // row's record number.
  const uint32_t recNo = t.slc.recNo();
  if (s) s = unit.append(t.slevent, shopLogRow("입력", entry.number, now));
  if (s) s = unit.commit();
  t.slc.setOrder(order);
  if (!s) return saveFailed(s);
  (void)t.slc.goTo(recNo);
  return saveDone(entry.number, recNo);
}

SaveResult saveChangedShop(ShopTables& t, uint32_t recNo, const std::string& shownNumber,
                           const ShopEntry& edited, const QDateTime& now) {
  if (xb::Status s = checkShopFits(t, edited); !s) return saveFailed(s);
  data::UnitOfWork unit(t.folder);
  unit.lockRow(t.slc, recNo);
  unit.lockTable(t.slevent);
  if (xb::Status s = unit.begin(); !s) return saveFailed(s);
  xb::Status s =
      stillTheShop(t.slc, recNo, shownNumber,
                   QStringLiteral("저장하지 않았습니다. 입력하신 내용은 화면에 남아 있습니다."));
  // The number as stored, not as shown, goes into the log row and the result. After a failed check
  // it is read but not used.
  const std::string number = t.slc.getString("SLM05");
  if (s) s = unit.append(t.slevent, shopLogRow("수정", number, now));
  // unit.update takes no record number, so the cursor must stand on the shop's row when it is
  // called.
  if (s) s = t.slc.goTo(recNo);
  if (s) s = unit.update(t.slc, shopChange(edited, false));
  if (s) s = unit.commit();
  if (!s) return saveFailed(s);
  (void)t.slc.goTo(recNo);
  return saveDone(number, recNo);
}

xb::Status deleteShop(ShopTables& t, uint32_t recNo, const std::string& shownNumber,
                      const QDateTime& now) {
  data::UnitOfWork unit(t.folder);
  unit.lockRow(t.slc, recNo);
  unit.lockTable(t.slevent);
  xb::Status s = unit.begin();
  if (s) s = stillTheShop(t.slc, recNo, shownNumber, QStringLiteral("삭제하지 않았습니다."));
  const std::string number = t.slc.getString("SLM05");
  if (s) s = unit.append(t.slevent, shopLogRow("삭제", number, now));
  if (s) s = t.slc.goTo(recNo);
  // Like the update, this acts on the cursor's row, hence the goTo just before. The number was
  // copied earlier for the log row.
  if (s) s = unit.remove(t.slc);
  if (s) s = unit.commit();
  return s;
}
