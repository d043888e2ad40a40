// Un-closing, deleting and erasing closed trips.
#include "dispatch/closing/TripArchive.h"

#include <QDate>
#include <algorithm>
#include <optional>

#include "common/xModuleText.h"
#include "data/units/PlannedLocks.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/closing/ClosingRecord.h"
#include "dispatch/closing/ClosingSideRecords.h"
#include "dispatch/reception/FieldRange.h"
#include "platform/CodePage.h"

const char* const kTripGoneMessage =
    "다른 PC에서 이미 마감취소되었거나 삭제된 운행자료입니다.\r확인 후 다시 작업바랍니다.";
const char* const kReferrerGoneNotice =
    "추천인(고객번호 %1)이 삭제되었거나 다른 고객으로 바뀌어 추천실적 %2점은 되돌리지 "
    "않았습니다.";
const char* const kBadEraseRangeMessage =
    "거래일자 범위가 올바르지 않습니다.\r시작일자와 종료일자를 정확히 입력하십시오.";

namespace {

xb::Status refusal(const char* message) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(message));
}

// What the closing of the current trip of `drh` posted: its record (in its
// DRH31 or beside it in `folder`), or for a trip closed before records were
// kept, what closing would post now with `settings` (the referrer's points
// only when the referrer has a row).
ClosingPosting postedBy(const xb::Table& drh, const std::filesystem::path& folder,
                        const ReceptionSettings& settings) {
  const int64_t fare = drh.getInt("DRH11");
  const std::string record = drh.getString("DRH31"), date = drh.getString("DRH04");
  if (std::optional<uint32_t> side = sideRecordOf(record)) {
    if (std::optional<ClosingPosting> p =
            closingSideRecord(folder, *side, date, drh.getString("DRH30")))
      return *p;
  } else if (std::optional<ClosingPosting> p = decodeClosingPosting(record, fare, date)) {
    return *p;
  }
  const TripPoints pts = pointsForFare(settings, fare);
  const bool shopTrip = !TrimStr(drh.getString("DRH13C")).empty();
  ClosingPosting p;
  p.points = pts.points;
  p.remaining = settings.noShopPoints && shopTrip ? 0 : pts.points;
  p.amount = p.receptionFare = fare;
  p.referral = p.referralOwn = pts.referral;
  p.early = true;
  return p;
}

// The shop sales the trip's closing posted (a trip without a record: when
// its fields say it counts); 0 for none.
int64_t postedSales(const xb::Table& drh, const ClosingPosting& posted) {
  const int64_t sales = shopSalesOf(drh.getString("DRH13C"), drh.getString("DRH20"),
                                    drh.getInt("DRH11"), drh.getInt("DRH24"));
  return sales > 0 && (posted.early || posted.salesPosted) ? sales : 0;
}

xb::Status takeBackTripSales(data::UnitOfWork& unit, ShopLedgers& l, const xb::Table& drh,
                             const ClosingPosting& posted) {
  const int64_t sales = postedSales(drh, posted);
  if (sales == 0) return xb::Status::ok();
  return takeBackShopSales(unit, l, drh.getString("DRH13C"), drh.getString("DRH04"), sales);
}

// What un-closing or deleting a closed trip locks in the shop's ledgers,
// found from the tables as they are: before the locks to declare them, and
// again under them to see that nobody changed what they were found by.
struct SalesPlan {
  bool takesBack = false;  // the trip's closing posted sales
  LedgerRows ledgers;      // the shop's period rows and its later ones
  bool wholeTables = false;  // the ledgers whole, as the last try
  bool operator==(const SalesPlan&) const = default;
};

SalesPlan salesPlanOf(ReceptionTables& t, ShopLedgers& l, uint32_t recNo) {
  SalesPlan plan;
  xb::Table& drh = t.drh;
  if (!drh.goTo(recNo).isOk() || drh.eof() || drh.deleted() ||
      postedSales(drh, postedBy(drh, t.folder, ReceptionSettings())) == 0)
    return plan;
  plan.takesBack = true;
  plan.ledgers = ledgerRowsOf(l, drh.getString("DRH13C"), drh.getString("DRH04"));
  return plan;
}

void declareSalesLocks(data::UnitOfWork& unit, ShopLedgers& l, const SalesPlan& plan) {
  if (plan.wholeTables) {
    l.declareLocks(unit);
  } else if (plan.takesBack) {
    declareLedgerRows(unit, l, plan.ledgers);
  }
}

// Begins `unit` with the closed trip's row and the ledger rows of `plan`
// locked (the caller declared the rest), the trip re-read. *stale is set,
// the unit left to roll back, when the ledgers no longer match the plan:
// *found is what they hold now. Refuses a trip un-closed or deleted
// meanwhile.
xb::Status beginOnTrip(data::UnitOfWork& unit, ReceptionTables& t, ShopLedgers& l, uint32_t recNo,
                       const SalesPlan& plan, SalesPlan* found, bool* stale) {
  unit.lockRow(t.drh, recNo);
  declareSalesLocks(unit, l, plan);
  if (xb::Status st = unit.begin(); !st) return st;
  *found = salesPlanOf(t, l, recNo);
  found->wholeTables = plan.wholeTables;
  *stale = !plan.wholeTables && !(*found == plan);
  if (*stale) return xb::Status::ok();
  if (xb::Status st = t.drh.goTo(recNo); !st) return st;
  if (t.drh.eof() || t.drh.deleted()) return refusal(kTripGoneMessage);
  return xb::Status::ok();
}

// `before` less `taken`, within the field's range and, from 0 or more,
// never below 0.
int64_t takenBack(const xb::Table& drs, const char* field, int64_t taken, const std::string& who,
                  std::vector<QString>* notices) {
  const int64_t before = drs.getInt(field);
  const int64_t after = steppedCounter(drs, field, before, -taken, who, notices);
  return before >= 0 && taken > 0 ? std::max<int64_t>(0, after) : after;
}

// Whether the current row of `drs` is the referrer who got `p`'s referral
// points: the live row holding his number and the registration the record
// names (a pack moves rows, a newcomer may get his number, neither changes
// whom the record names); for a record of the build before, the row it
// names still holding the number; for one of an earlier build, whoever
// holds the number.
bool seekReferrerRow(xb::Table& drs, const std::string& referrer, const ClosingPosting& p) {
  if (TrimStr(referrer).empty() || (p.referral == 0 && p.referralOwn == 0)) return false;
  if (p.early) return seekNumberRow(drs, referrer) && !drs.deleted();
  if (p.referrerRow != 0)
    return drs.goTo(p.referrerRow).isOk() && !drs.eof() && !drs.deleted() &&
           drs.getString("SLM05") == referrer;
  if (!seekNumberRow(drs, referrer)) return false;
  const std::string key = drs.getString("SLM05");
  for (; !drs.eof() && drs.getString("SLM05") == key; (void)drs.skip()) {
    if (!drs.deleted() && registrationKey(drs.getString("SLM07")) == p.referrerKey) return true;
  }
  return false;
}

// Takes `p` back from the customer's statistics row and the referral points
// from the referrer's. A customer or referrer without a row has nothing taken
// back, and nothing is taken from a row that got a number since.
xb::Status takeBackStatistics(data::UnitOfWork& unit, xb::Table& drs, const std::string& customer,
                              const std::string& referrer, const ClosingPosting& p,
                              std::vector<QString>* notices) {
  if (seekNumberRow(drs, customer) && !drs.deleted()) {
    auto back = [&](const char* f, int64_t v) { return takenBack(drs, f, v, customer, notices); };
    data::RowChange stat;
    stat.setInt("DRS03", back("DRS03", p.remaining))
        .setInt("DRS05", back("DRS05", p.points))
        .setInt("DRS07", back("DRS07", p.trips))
        .setInt("DRS08", back("DRS08", p.amount));
    if (xb::Status s = unit.update(drs, stat); !s) return s;
  }
  if (!seekReferrerRow(drs, referrer, p)) {
    if (!TrimStr(referrer).empty() && (p.referral != 0 || p.referralOwn != 0))
      notices->push_back(QString::fromUtf8(kReferrerGoneNotice)
                             .arg(cp949::toQString(referrer).trimmed())
                             .arg(p.referral));
    return xb::Status::ok();
  }
  const std::string who = drs.getString("SLM05");
  return unit.update(drs, data::RowChange()
                              .setInt("DRS04", takenBack(drs, "DRS04", p.referralOwn, who, notices))
                              .setInt("DRS05", takenBack(drs, "DRS05", p.referral, who, notices)));
}

bool isDate(std::string_view text) {
  return text.size() == 10 &&
         QDate::fromString(QString::fromLatin1(text.data(), 10), QStringLiteral("yyyy.MM.dd"))
             .isValid();
}

}  // namespace

namespace {

xb::Status uncloseUnder(ReceptionTables& t, ShopLedgers& l, const ReceptionSettings& s,
                        uint32_t recNo, const SalesPlan& plan, SalesPlan* found,
                        std::vector<QString>* notices) {
  xb::Table& drh = t.drh;
  data::UnitOfWork unit(t.folder);
  unit.lockTable(t.drs);
  unit.lockTable(t.drd);
  bool stale = false;
  if (xb::Status st = beginOnTrip(unit, t, l, recNo, plan, found, &stale); !st || stale)
    return st;

  auto raw = [&](const char* f) { return drh.getString(f); };
  const std::string customer = raw("DRH01");
  const ClosingPosting posted = postedBy(drh, t.folder, s);
  const bool noSms = seekNumberRow(t.drm, customer) && !t.drm.deleted() && t.drm.getBool("SMS_NO");

  if (TrimStr(raw("DRH20")).empty()) {
    if (xb::Status st = takeBackStatistics(unit, t.drs, customer, raw("DRH40"), posted, notices);
        !st)
      return st;
  }
  data::RowChange row;
  row.setText("DRD01", customer)
      .setText("DRD02", raw("DRH02"))
      .setText("DRD03", raw("DRH03"))
      .setText("DRD04", raw("DRH04"))
      .setText("DRD05", raw("DRH05"))
      .setText("DRD06", raw("DRH06"))
      .setText("DRM01", raw("DRM01"))
      .setText("DRD07", raw("DRH07"))
      .setText("DRD08", raw("DRH08"))
      .setText("DRD09", raw("DRH09"))
      .setText("DRD10", raw("DRH10"))
      .setInt("DRD11", posted.receptionFare)
      .setText("DRD12", raw("DRH12"))
      .setText("DRD13", raw("DRH13"))
      .setText("DRD13C", raw("DRH13C"))
      .setInt("DRD14", drh.getInt("DRH14"))
      .setText("DRD15", raw("DRH15"))
      .setText("DRD16", raw("DRH16"))
      .setText("DRD20", raw("DRH20"))
      .setText("DRD22", raw("DRH22"))
      .setInt("DRD23", drh.getInt("DRH23"))
      .setInt("DRD24", drh.getInt("DRH24"))
      .setText("DRD30", raw("DRH30"))
      .setText("DRD40", posted.referrerUnnamed ? std::string() : raw("DRH40"))
      .setText("DRD41", raw("DRH41"))
      .setText("CID12", raw("CID12"))
      .setInt("DRD45", posted.postedStamp)
      .setBool("SMS_NO", noSms);
  if (const std::string m = drh.getMemo("DRH21"); !m.empty()) row.setMemo("DRD21", m);
  if (const std::string m = drh.getMemo("DRH25"); !m.empty()) row.setMemo("DRD25", m);
  if (xb::Status st = unit.append(t.drd, row); !st) return st;
  if (xb::Status st = drh.goTo(recNo); !st) return st;
  if (xb::Status st = takeBackTripSales(unit, l, drh, posted); !st) return st;
  if (xb::Status st = drh.goTo(recNo); !st) return st;
  if (xb::Status st = unit.remove(drh); !st) return st;
  return unit.commit();
}

xb::Status deleteUnder(ReceptionTables& t, ShopLedgers& l, uint32_t recNo, const SalesPlan& plan,
                       SalesPlan* found) {
  xb::Table& drh = t.drh;
  data::UnitOfWork unit(t.folder);
  bool stale = false;
  if (xb::Status st = beginOnTrip(unit, t, l, recNo, plan, found, &stale); !st || stale)
    return st;
  if (xb::Status st = takeBackTripSales(unit, l, drh, postedBy(drh, t.folder, ReceptionSettings()));
      !st)
    return st;
  if (xb::Status st = drh.goTo(recNo); !st) return st;
  if (xb::Status st = unit.remove(drh); !st) return st;
  return unit.commit();
}

}  // namespace

xb::Status uncloseTrip(ReceptionTables& t, ShopLedgers& l, const ReceptionSettings& s,
                       uint32_t recNo, std::vector<QString>* notices) {
  return data::runPlanned(salesPlanOf(t, l, recNo), [&](const SalesPlan& plan, SalesPlan* found) {
    return uncloseUnder(t, l, s, recNo, plan, found, notices);
  });
}

xb::Status deleteClosedTrip(ReceptionTables& t, ShopLedgers& l, uint32_t recNo) {
  return data::runPlanned(salesPlanOf(t, l, recNo), [&](const SalesPlan& plan, SalesPlan* found) {
    return deleteUnder(t, l, recNo, plan, found);
  });
}

xb::Status checkEraseRange(std::string_view from, std::string_view to) {
  if (!isDate(from) || !isDate(to) || std::string(from) > std::string(to))
    return refusal(kBadEraseRangeMessage);
  return xb::Status::ok();
}

xb::Status eraseClosedTrips(ReceptionTables& t, std::string_view from, std::string_view to,
                            bool customers, EraseCounts* done) {
  *done = EraseCounts();
  if (xb::Status s = checkEraseRange(from, to); !s) return s;
  const std::string a = xb::quoteLiteral(from), b = xb::quoteLiteral(to);
  t.drh.clearScope();
  if (xb::Status s = t.drh.deleteWhere("DRH04 >= " + a + " .and. DRH04 <= " + b, &done->trips); !s)
    return s;
  if (!customers) return xb::Status::ok();
  // The customers whose last trip lies in the range: their cards first, so
  // a run stopped half-way still finds them by their statistics rows.
  const std::string inRange = "DRS06 >= " + a + " .and. DRS06 <= " + b;
  std::vector<std::string> numbers;
  xb::Table& drs = t.drs;
  const std::string oldFilter = drs.filter();
  drs.setOrder(0);
  if (xb::Status s = drs.setFilter(inRange); !s) return s;
  for (xb::Status s = drs.goTop(); s && !drs.eof(); s = drs.skip()) {
    numbers.push_back(drs.getString("SLM05"));
  }
  (void)drs.setFilter(oldFilter);
  for (const std::string& number : numbers) {
    while (seekNumberRow(t.drm, number)) {
      if (xb::Status s = t.drm.lock(); !s) return s;
      xb::Status s = t.drm.deleteRecord();
      if (s) s = t.drm.commit();
      (void)t.drm.unlock();
      if (!s) return s;
      ++done->cards;
    }
  }
  drs.setOrder("SLM05");
  return drs.deleteWhere(inRange, &done->statistics);
}
