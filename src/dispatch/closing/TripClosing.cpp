// Closing one reception, and all of them.
#include "dispatch/closing/TripClosing.h"

#include <algorithm>

#include "common/AmountText.h"
#include "common/xModuleText.h"
#include "data/units/ChangeLog.h"
#include "data/units/NumberAllocator.h"
#include "data/units/PlannedLocks.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/ClosingRecord.h"
#include "dispatch/closing/ClosingSideRecords.h"
#include "dispatch/reception/FieldRange.h"
#include "platform/CodePage.h"

const char* const kAmountTooWideMessage =
    "운행마감자료의 금액 자리수를 넘는 금액이 있어 마감할 수 없습니다.\r"
    "금액을 확인하십시오. (접수번호 %1, %2 = %3)";

namespace {

const char* const kRemovedMark = "<삭제자료>";

std::string lastFour(const std::string& s) { return RightStr(s, 4); }

// A stored value for a message: without its blank padding.
QString shownValue(std::string_view cp) { return cp949::toQString(cp).trimmed(); }

// The first live card (entry order) whose CID12 or CID27 is exactly
// `digits`: through the digit tags when they hold such numbers, else by
// a filter over the table. Empty when none.
std::string cardByDigits(xb::Table& drm, const std::string& digits) {
  const int width =
      drm.fieldIndex("CID12") >= 0 ? drm.layout()[size_t(drm.fieldIndex("CID12"))].width : 13;
  uint32_t best = 0;
  std::string number;
  if (digits.size() > 5 && int(digits.size()) <= width) {
    const std::string key = FitRight(digits, width, ' ');
    for (const char* tag : {"CID12", "CID27"}) {
      if (!drm.setOrder(tag) || !drm.seek(key, false).isOk()) continue;
      for (; drm.found() && !drm.eof() && drm.getString(tag) == key; (void)drm.skip()) {
        if (best == 0 || drm.recNo() < best) {
          best = drm.recNo();
          number = drm.getString("SLM05");
        }
      }
    }
    return number;
  }
  const std::string lit = xb::quoteLiteral(digits + " ");
  const std::string old = drm.filter();
  drm.setOrder(0);
  if (drm.setFilter("CID12 = " + lit + " .or. CID27 = " + lit).isOk() && drm.goTop().isOk() &&
      !drm.eof())
    number = drm.getString("SLM05");
  (void)drm.setFilter(old);
  return number;
}

}  // namespace

data::RowChange TripFields::change() const {
  data::RowChange c;
  for (const auto& [field, value] : texts) c.setText(field, value);
  for (const auto& [field, value] : numbers) c.setInt(field, value);
  for (const auto& [field, value] : memos) {
    if (!value.empty()) c.setMemo(field, value);
  }
  return c;
}

bool TripFields::sameAs(const xb::Table& drh) const {
  const auto rightTrimmed = [](std::string v) {
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
  };
  for (const auto& [field, value] : texts) {
    if (rightTrimmed(drh.getString(field)) != rightTrimmed(value)) return false;
  }
  for (const auto& [field, value] : numbers) {
    if (drh.getInt(field) != value) return false;
  }
  for (const auto& [field, value] : memos) {
    if (drh.getMemo(field) != value) return false;
  }
  return true;
}

struct TripClosing::Customer {
  std::string number;  // as stored, empty for a new customer
  bool isNew = false;
};

TripClosing::TripClosing(ReceptionTables& tables, ReceptionSettings settings, Clock clock)
    : t_(tables), settings_(std::move(settings)), clock_(std::move(clock)) {}

xb::Status TripClosing::open() {
  if (!slevent_.isOpen()) {
    if (xb::Status s = SLEVENTTableOpen(slevent_, t_.folder); !s) return s;
  }
  return ledgers_.open(t_.folder);
}

xb::Status TripClosing::identify(const std::string& digits, const std::string& givenNo,
                                 Customer* c) {
  if (digits.size() >= 3) {
    c->number = cardByDigits(t_.drm, digits);
  } else {
    c->number = TrimStr(givenNo).empty() ? std::string() : PadLeft(TrimStr(givenNo), 10, ' ');
  }
  c->isNew = c->number.empty();
  return xb::Status::ok();
}

bool TripClosing::sameTripClosed(const std::string& customerNo, const std::string& date,
                                 const std::string& number, const TripFields& trip) {
  // The customer's trips of the day (tag DRH01 on "DRH01+DRH04").
  xb::Table& drh = t_.drh;
  drh.clearScope();
  const std::string key = customerNo + date;
  if (customerNo.size() != 10 || !drh.setOrder("DRH01") || !drh.seek(key, false).isOk())
    return false;
  for (; drh.found() && !drh.eof() && drh.getString("DRH01") + drh.getString("DRH04") == key;
       (void)drh.skip()) {
    if (drh.getString("DRH30") == number && trip.sameAs(drh)) return true;
  }
  return false;
}

// What a closing of one reception locks besides its row, found from the
// tables as they are: before the locks to declare them, and again under
// them to see that nobody changed what they were found by.
struct TripClosing::LockPlan {
  bool trip = false;         // a trip to close, not a row to remove only
  bool newCustomer = false;  // a number to allocate: the card and statistics tables whole
  uint32_t card = 0, stats = 0, referrerStats = 0;  // rows; 0 for none
  bool shopSales = false;
  LedgerRows ledgers;        // what the shop's sales are posted to
  // The side table of closing records is open, its appends declared. It
  // opens (made when missing) the first time a record does not fit DRH31.
  bool sideRecords = false;
  bool wholeTables = false;  // everything whole, as the last try
  bool operator==(const LockPlan&) const = default;
};

TripClosing::LockPlan TripClosing::planLocks(uint32_t recNo) {
  LockPlan plan;
  plan.sideRecords = sideRecords_.isOpen();
  xb::Table& drd = t_.drd;
  if (!drd.goTo(recNo).isOk() || drd.eof() || drd.deleted() ||
      TrimStr(drd.getString("DRD20")) == "Y")
    return plan;  // only the reception row is written
  plan.trip = true;
  const std::string shop = drd.getString("DRD13C"), mark = drd.getString("DRD20");
  const int64_t fare = closingFare(settings_, drd.getInt("DRD11"));
  const int64_t extra = drd.getInt("DRD24");
  std::string referrer = drd.getString("DRD40");
  Customer c;
  (void)identify(DigitsOnly(drd.getString("DRD12")), drd.getString("DRD01"), &c);
  plan.shopSales = shopSalesOf(shop, mark, fare, extra) > 0;
  if (plan.shopSales) plan.ledgers = ledgerRowsOf(ledgers_, shop, drd.getString("DRD04"));
  plan.newCustomer = c.isNew;
  if (c.isNew) return plan;
  if (seekNumberRow(t_.drm, c.number)) plan.card = t_.drm.recNo();
  if (seekNumberRow(t_.drs, c.number) && !t_.drs.deleted()) {
    plan.stats = t_.drs.recNo();
    if (TrimStr(referrer).empty()) referrer = t_.drs.getString("DRS01");
  }
  if (!TrimStr(referrer).empty() && pointsForFare(settings_, fare).referral != 0 &&
      seekNumberRow(t_.drs, referrer) && !t_.drs.deleted())
    plan.referrerStats = t_.drs.recNo();
  return plan;
}

xb::Status TripClosing::closeReception(uint32_t recNo, CloseOutcome* out) {
  return data::runPlanned(planLocks(recNo), [&](const LockPlan& plan, LockPlan* found) {
    return closeUnder(recNo, plan, found, out);
  });
}

// One try of closeReception() with the locks of `plan`. When the tables no
// longer match it, nothing is written, *found is what they hold now and
// the answer is ok.
xb::Status TripClosing::closeUnder(uint32_t recNo, const LockPlan& plan, LockPlan* found,
                                   CloseOutcome* out) {
  *out = CloseOutcome();
  xb::Table& drd = t_.drd;
  data::UnitOfWork unit(t_.folder);
  unit.lockRow(drd, recNo);
  // A row only removed (cancelled, or gone meanwhile) needs nothing else.
  if (plan.trip || plan.wholeTables) {
    if (plan.wholeTables || plan.newCustomer) {
      unit.lockTable(t_.drm);
      unit.lockTable(t_.drs);
    } else {
      if (plan.card) unit.lockRow(t_.drm, plan.card);
      if (plan.stats) {
        unit.lockRow(t_.drs, plan.stats);
      } else {
        unit.lockTable(t_.drs);  // his first statistics row must be his only one
      }
      if (plan.referrerStats) unit.lockRow(t_.drs, plan.referrerStats);
    }
    unit.lockAppends(t_.drh);
    unit.lockAppends(slevent_);
    // The last try takes no further turn to declare the side table.
    if (plan.wholeTables && !sideRecords_.isOpen()) {
      if (xb::Status s = openClosingSideRecords(sideRecords_, t_.folder); !s) return s;
    }
    if (sideRecords_.isOpen()) unit.lockAppends(sideRecords_);
    if (plan.wholeTables) {
      ledgers_.declareLocks(unit);
    } else if (plan.shopSales) {
      declareLedgerRows(unit, ledgers_, plan.ledgers);
    }
  }
  if (xb::Status s = unit.begin(); !s) return s;
  *found = planLocks(recNo);
  found->wholeTables = plan.wholeTables;
  if (!plan.wholeTables && !(*found == plan)) return xb::Status::ok();

  // The row as it is now, under its lock.
  if (xb::Status s = drd.goTo(recNo); !s) return s;
  if (drd.eof() || drd.deleted() ||
      TrimStr(drd.getString("DRD04")) == cp949::fromUtf8Lossy(kRemovedMark))
    return unit.commit();  // Gone: another PC closed it
  auto raw = [&](const char* f) { return drd.getString(f); };
  auto trim = [&](const char* f) { return TrimStr(drd.getString(f)); };
  const std::string date = raw("DRD04"), number = raw("DRD30");

  auto removeReception = [&]() -> xb::Status {
    if (xb::Status s = drd.goTo(recNo); !s) return s;
    const data::RowChange mark =
        data::RowChange().setText("DRD04", cp949::fromUtf8Lossy(kRemovedMark));
    if (xb::Status s = unit.remove(drd, mark); !s) return s;
    return unit.commit();
  };
  if (trim("DRD20") == "Y") {
    out->result = CloseResult::CancelledRemoved;
    return removeReception();
  }

  // Everything the close writes is read and checked before the first write.
  const std::string name = trim("DRD02"), tel = trim("DRD12"), car = trim("DRD03");
  const std::string member = trim("DRD22"), referrer = trim("DRD40");
  const std::string shop = raw("DRD13C");
  const int64_t fare = closingFare(settings_, drd.getInt("DRD11"));
  const TripPoints pts = pointsForFare(settings_, fare);
  const int64_t deposit = drd.getInt("DRD14"), shopPay = drd.getInt("DRD23"),
                extra = drd.getInt("DRD24");
  for (auto [field, value] : {std::pair{"DRH11", fare}, std::pair{"DRH14", deposit},
                              std::pair{"DRH23", shopPay}, std::pair{"DRH24", extra}}) {
    if (!fieldRange(t_.drh, field).holds(value)) {
      return xb::Status::error(xb::StatusCode::InvalidArgument,
                               QString::fromUtf8(kAmountTooWideMessage)
                                   .arg(shownValue(number), QString::fromLatin1(field))
                                   .arg(AmountText(value)));
    }
  }
  const std::string departure = raw("DRD06"), departureDetail = raw("DRM01");
  const std::string destination = raw("DRD08"), destinationDetail = raw("DRM02");
  const bool noSms = drd.getBool("SMS_NO");
  const std::string remarks = drd.getMemo("DRD21"), via = drd.getMemo("DRD25");

  Customer c;
  if (xb::Status s = identify(DigitsOnly(raw("DRD12")), raw("DRD01"), &c); !s) return s;
  const std::string depositDate = IsBlankDate(raw("DRD16")) ? std::string() : raw("DRD16");
  TripFields tripFields;
  tripFields.texts = {{"DRH02", raw("DRD02")}, {"DRH03", raw("DRD03")}, {"DRH04", date},
                      {"DRH05", raw("DRD05")}, {"DRH06", departure},    {"DRM01", departureDetail},
                      {"DRH07", raw("DRD07")}, {"DRH08", destination},  {"DRH09", raw("DRD09")},
                      {"DRH10", raw("DRD10")}, {"DRH12", raw("DRD12")}, {"DRH13C", shop},
                      {"DRH13", raw("DRD13")}, {"DRH15", raw("DRD15")}, {"DRH16", depositDate},
                      {"DRH20", raw("DRD20")}, {"DRH22", member},       {"DRH30", number},
                      {"DRH41", raw("DRD41")}, {"CID12", raw("CID12")}};
  tripFields.numbers = {
      {"DRH11", fare}, {"DRH14", deposit}, {"DRH23", shopPay}, {"DRH24", extra}};
  tripFields.memos = {{"DRH21", remarks}, {"DRH25", via}};
  // A trip of this reception in the archive, equal in every field, was
  // written by a closing that stopped before removing the reception; any
  // other trip sharing the date and number is another trip.
  if (!c.isNew) {
    tripFields.texts.insert(tripFields.texts.begin(), {"DRH01", c.number});
    if (sameTripClosed(c.number, date, number, tripFields)) {
      out->result = CloseResult::AlreadyClosed;
      return removeReception();
    }
  }

  // The customer card.
  std::string key = RemoveChar(RemoveChar(tel + car + name, ' '), '-');
  const std::string telDigits = DigitsOnly(tel);
  auto cardChange = [&](bool isNew, const std::string& secondDigits) {
    data::RowChange card;
    card.setText("SLM55", key);
    if (!name.empty()) card.setText("SLM01", name);
    if (!tel.empty() && (isNew || telDigits != secondDigits)) {
      card.setText("SLM12", tel);
      if (telDigits.size() > 6) card.setText("CID12", telDigits);
      if (telDigits.size() >= 4) card.setText("SLM12N", lastFour(telDigits));
    }
    if (!car.empty()) card.setText("SLM02", car).setText("SLM03", lastFour(DigitsOnly(car)));
    if (!member.empty()) card.setText("DRM05", member);
    if (TrimStr(departure).size() > 2)
      card.setText("DRD06", departure).setText("DRM01", departureDetail);
    if (TrimStr(destination).size() > 2)
      card.setText("DRD08", destination).setText("DRM02", destinationDetail);
    return card;
  };
  if (c.isNew) {
    // The highest number of the cards and of the statistics rows: a row of
    // either without the other must not be taken over by a new caller.
    std::string fromCards, fromStats;
    if (xb::Status s = data::nextNumber(t_.drm, "SLM05", &fromCards); !s) return s;
    if (xb::Status s = data::nextNumber(t_.drs, "SLM05", &fromStats); !s) return s;
    c.number = std::max(fromCards, fromStats);  // right-aligned: text order is number order
    tripFields.texts.insert(tripFields.texts.begin(), {"DRH01", c.number});
    data::RowChange card = cardChange(true, {});
    card.setText("SLM05", c.number).setText("SLM07", date);
    if (noSms) card.setBool("SMS_NO", true);
    if (xb::Status s = unit.append(t_.drm, card); !s) return s;
  } else if (seekNumberRow(t_.drm, c.number)) {
    const std::string second = DigitsOnly(t_.drm.getString("SLM27"));
    key += second;
    if (xb::Status s = unit.update(t_.drm, cardChange(false, second)); !s) return s;
  }
  std::string referrerName;
  if (!referrer.empty() && seekNumberRow(t_.drm, referrer))
    referrerName = t_.drm.getString("SLM01");

  // The statistics row, with this trip counted.
  const bool shopTrip = !TrimStr(shop).empty();
  const int64_t customerPoints = settings_.noShopPoints && shopTrip ? 0 : pts.points;
  data::RowChange stat;
  if (!referrer.empty()) stat.setText("DRS01", raw("DRD40")).setText("DRS02", referrerName);
  stat.setText("SLM01", name)
      .setText("SLM02", car)
      .setText("SLM12", tel)
      .setText("DRH10", raw("DRD10"));
  stat.setText("DRS06", date);
  const bool hasStats = !c.isNew && seekNumberRow(t_.drs, c.number) && !t_.drs.deleted();
  // Each counter moves by what it can hold; what it moved by is recorded
  // in the closed trip for un-closing.
  ClosingPosting posted;
  posted.postedStamp = drd.getInt("DRD45");
  posted.receptionFare = drd.getInt("DRD11");
  auto step = [&](const char* f, int64_t delta, int64_t* moved) {
    const int64_t before = hasStats ? t_.drs.getInt(f) : 0;
    const int64_t after = steppedCounter(t_.drs, f, before, delta, c.number, &out->notices);
    *moved = after - before;
    stat.setInt(f, after);
  };
  step("DRS03", customerPoints, &posted.remaining);
  step("DRS05", pts.points, &posted.points);
  step("DRS07", 1, &posted.trips);
  step("DRS08", fare, &posted.amount);
  if (hasStats) {
    if (xb::Status s = unit.update(t_.drs, stat); !s) return s;
  } else {
    stat.setText("SLM05", c.number).setText("SLM07", date);
    if (xb::Status s = unit.append(t_.drs, stat); !s) return s;
  }
  const std::string referrerNo = t_.drs.getString("DRS01");
  posted.referrerUnnamed = referrer.empty() && !TrimStr(referrerNo).empty();
  if (!TrimStr(referrerNo).empty() && pts.referral != 0 && seekNumberRow(t_.drs, referrerNo) &&
      !t_.drs.deleted()) {
    const std::string who = t_.drs.getString("SLM05");
    posted.referrerKey = registrationKey(t_.drs.getString("SLM07"));
    auto referrerStep = [&](const char* f, int64_t* moved) {
      const int64_t before = t_.drs.getInt(f);
      const int64_t after = steppedCounter(t_.drs, f, before, pts.referral, who, &out->notices);
      *moved = after - before;
      return after;
    };
    data::RowChange ref;
    ref.setInt("DRS04", referrerStep("DRS04", &posted.referralOwn));
    ref.setInt("DRS05", referrerStep("DRS05", &posted.referral));
    if (xb::Status s = unit.update(t_.drs, ref); !s) return s;
  }

  if (const int64_t sales = shopSalesOf(shop, raw("DRD20"), fare, extra); sales > 0) {
    if (xb::Status s = postShopSales(unit, ledgers_, shop, date, sales, raw("DRD13")); !s)
      return s;
    posted.salesPosted = true;
  }

  // The closed trip, with the record of what was posted: in its DRH31, or
  // beside it when it does not fit there.
  std::optional<std::string> record = encodeClosingPosting(posted, fare, date);
  if (!record && !found->sideRecords) {
    // Nothing is kept of this try: the next one declares the side table.
    if (xb::Status s = openClosingSideRecords(sideRecords_, t_.folder); !s) return s;
    found->sideRecords = true;
    return xb::Status::ok();
  }
  if (!record) {
    if (xb::Status s = unit.append(sideRecords_, closingSideRow(date, number, posted)); !s)
      return s;
    record = sideRecordMark(sideRecords_.recNo());
  }
  data::RowChange trip = tripFields.change();
  trip.setText("DRH40", referrerNo).setText("DRH31", *record);
  if (xb::Status s = unit.append(t_.drh, trip); !s) return s;

  if (c.isNew) {
    if (xb::Status s = unit.append(slevent_, data::changeLogRow("DRM", cp949::fromUtf8Lossy("추가"),
                                                                c.number, "", clock_()));
        !s)
      return s;
  }
  out->result = CloseResult::Closed;
  out->customerNo = c.number;
  out->newCustomer = c.isNew;
  out->points = pts;
  return removeReception();
}

CloseAllReport TripClosing::closeAll(std::string_view operatingDate,
                                     const std::function<void(int, int)>& progress) {
  CloseAllReport report;
  xb::Table& drd = t_.drd;
  const int oldOrder = drd.order();
  const std::string oldFilter = drd.filter();
  drd.setOrder(0);
  (void)drd.setFilter("");
  // The rows are listed first: removing a row never skips the next one.
  std::vector<uint32_t> rows;
  for (xb::Status s = drd.goTop(); s && !drd.eof(); s = drd.skip()) {
    if (drd.getString("DRD04") == operatingDate && TrimStr(drd.getString("DRD10")).empty())
      continue;  // today's waiting rows stay
    rows.push_back(drd.recNo());
  }
  int done = 0;
  for (uint32_t recNo : rows) {
    std::string number, name;
    if (drd.goTo(recNo).isOk()) {
      number = drd.getString("DRD30");
      name = drd.getString("DRD02");
    }
    CloseOutcome out;
    xb::Status s = closeReception(recNo, &out);
    if (!s) {
      report.failures.push_back(
          QStringLiteral("접수번호 %1 (%2): %3").arg(shownValue(number), shownValue(name), s.message()));
    } else if (out.result == CloseResult::Closed) {
      ++report.closed;
    } else if (out.result == CloseResult::Gone) {
      ++report.skipped;
    } else {
      ++report.removed;
    }
    report.notices.insert(report.notices.end(), out.notices.begin(), out.notices.end());
    if (progress) progress(++done, int(rows.size()));
  }
  drd.setOrder(oldOrder);
  (void)drd.setFilter(oldFilter);
  return report;
}
