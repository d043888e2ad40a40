// Closing then un-closing, over random trips, settings and statistics:
// every counter of every statistics row and every shop ledger row returns
// to its exact earlier value, whatever settings the un-close runs with and
// whatever rows later closes made (trips are un-closed last first).
#include <QDate>

#include <map>
#include <random>

#include "ClosingFixture.h"
#include "dispatch/closing/TripArchive.h"

namespace {

constexpr int kUncloseCases = 200;
constexpr uint32_t kUncloseFirstSeed = 41001;

// Customer "        20" referred by "        21", who has a card but no
// statistics row until a trip of his own is closed.
const char* const kReferred = "        20";
const char* const kLateReferrer = "        21";

}  // namespace

class UncloseExactProperty : public ClosingFixture {
 protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    addRow(t.drm, {{"SLM05", std::string(kReferred)},
                   {"SLM01", cp("최민수")},
                   {"CID12", std::string("01020202020")}});
    addRow(t.drs, {{"SLM05", std::string(kReferred)}, {"DRS01", std::string(kLateReferrer)}});
    addRow(t.drm, {{"SLM05", std::string(kLateReferrer)},
                   {"SLM01", cp("정대리")},
                   {"CID12", std::string("01021212121")}});
  }
  // Every statistics row's counters by customer; a customer without a row
  // reads as all zeros, and rows at all zeros are left out.
  std::map<std::string, Stats> allStats() {
    std::map<std::string, Stats> out;
    t.drs.clearScope();
    t.drs.setOrder(0);
    for (xb::Status s = t.drs.goTop(); s && !t.drs.eof(); s = t.drs.skip()) {
      const Stats st{t.drs.getInt("DRS03"), t.drs.getInt("DRS04"), t.drs.getInt("DRS05"),
                     t.drs.getInt("DRS07"), t.drs.getInt("DRS08")};
      if (st != Stats{}) out[t.drs.getString("SLM05")] = st;
    }
    return out;
  }
  using Ledgers = std::vector<std::map<std::string, std::vector<int64_t>>>;
  Ledgers allLedgers() {
    return {ledger(closing->ledgers().plmm), ledger(closing->ledgers().plyq),
            ledger(closing->ledgers().plyh)};
  }
  // The reception fields a close carries and an un-close brings back, as
  // stored.
  std::string receptionBytes(uint32_t recNo) {
    EXPECT_TRUE(t.drd.goTo(recNo).isOk());
    std::string bytes;
    for (const char* f : {"DRD02", "DRD03", "DRD04", "DRD05", "DRD06", "DRD07", "DRD08", "DRD09",
                          "DRD10", "DRD12", "DRD13", "DRD13C", "DRD15", "DRD16", "DRD20",
                          "DRD22", "DRD30", "DRD40", "DRD41", "CID12"})
      bytes += t.drd.getString(f) + "|";
    for (const char* f : {"DRD11", "DRD14", "DRD23", "DRD24", "DRD45"})
      bytes += std::to_string(t.drd.getInt(f)) + "|";
    return bytes;
  }
  // The closed trip of reception number `number`.
  uint32_t tripOf(const std::string& number) {
    t.drh.clearScope();
    t.drh.setOrder(0);
    for (xb::Status s = t.drh.goTop(); s && !t.drh.eof(); s = t.drh.skip())
      if (t.drh.getTrimmed("DRH30") == number) return t.drh.recNo();
    return 0;
  }
};

TEST_F(UncloseExactProperty, CloseThenUncloseRestoresEveryCounterAndLedgerRow) {
  const char* const phones[] = {"010-1234-5678", "010-2020-2020", "010-2121-2121",
                                "02-555-0007",   "031-700-0000",  "12"};
  const char* const referrers[] = {"", "         9", kLateReferrer, "        77"};
  const char* const months[] = {"2026.01.15", "2026.03.02", "2026.05.20", "2026.09.09"};
  // Any day from 1990 to 2099 besides the season's.
  auto anyDay = [](std::mt19937& rnd) {
    return QDate(1990, 1, 1)
        .addDays(int(rnd() % 40177u))
        .toString(QStringLiteral("yyyy.MM.dd"))
        .toStdString();
  };
  int serial = 0;
  for (int c = 0; c < kUncloseCases; ++c) {
    const uint32_t seed = kUncloseFirstSeed + uint32_t(c);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rnd(seed);
    auto pick = [&](int n) { return int(rnd() % uint32_t(n)); };

    // Counters of the customer and of the referrers stand at their tops, a
    // few steps short of them (a trip count reaches its top within the
    // case) or a fare's step short: a close stops them there by a part of
    // its step.
    for (const char* who : {customerNo(), "         9", kLateReferrer, kReferred}) {
      if (pick(3) != 0 || !seekNumberRow(t.drs, who)) continue;
      XB_ASSERT_OK(t.drs.lock());
      for (auto [field, top] : {std::pair{"DRS03", 999999}, std::pair{"DRS04", 999999},
                                std::pair{"DRS05", 999999}, std::pair{"DRS07", 99999},
                                std::pair{"DRS08", 99999999}}) {
        if (pick(2) == 0) {
          const int shortOfTop[] = {0, 1 + pick(3), pick(60000)};
          XB_ASSERT_OK(t.drs.setInt(field, top - shortOfTop[pick(3)]));
        }
      }
      XB_ASSERT_OK(t.drs.commit());
      XB_ASSERT_OK(t.drs.unlock());
    }
    const auto statsBefore = allStats();
    const Ledgers ledgersBefore = allLedgers();

    std::vector<std::string> numbers;
    std::map<std::string, std::string> receptions;  // by number: the bytes closed
    const int trips = 1 + pick(4);
    for (int i = 0; i < trips; ++i) {
      closing->setSettings(randomPointSettings(rnd));
      const std::string number = "N" + std::to_string(++serial);
      // Fares of every size the desk takes, and the driver's day the trip
      // was posted to: none, its own, or another.
      const int64_t fare = pick(2) ? int64_t(pick(40) * 1000 + pick(2) * 500)
                                   : int64_t(rnd() % 9995000u);
      const int64_t postedDays[] = {0, -1, 20260115, 20251231, 20990228};
      FieldValues fields = {{"DRD30", number},
                            {"DRD04", pick(3) ? std::string(months[pick(4)]) : anyDay(rnd)},
                            {"DRD12", std::string(phones[pick(6)])},
                            {"DRD11", fare},
                            {"DRD45", postedDays[pick(5)]},
                            {"DRD24", int64_t(pick(3) * 1000)},
                            {"DRD40", std::string(referrers[pick(4)])}};
      if (pick(2) == 0) {
        fields.push_back({"DRD13C", std::string(pick(2) ? shopNo() : "        44")});
        fields.push_back({"DRD13", cp("한빛호텔")});
      }
      CloseOutcome out;
      const uint32_t reception = addReception(fields);
      receptions[number] = receptionBytes(reception);
      XB_ASSERT_OK(closing->closeReception(reception, &out));
      ASSERT_EQ(out.result, CloseResult::Closed);
      numbers.push_back(number);
    }
    // Un-closed last first: each un-close meets the tables its close left.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
      const std::string& number = *it;
      const uint32_t trip = tripOf(number);
      ASSERT_NE(trip, 0u);
      std::vector<QString> notices;
      XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), randomPointSettings(rnd), trip, &notices));
    }
    EXPECT_EQ(allStats(), statsBefore);
    ASSERT_EQ(allLedgers(), ledgersBefore);
    // Every reopened reception holds the bytes it was closed with.
    for (const std::string& number : numbers) {
      t.drd.setOrder(0);
      uint32_t reopened = 0;
      for (xb::Status s = t.drd.goTop(); s && !t.drd.eof(); s = t.drd.skip())
        if (t.drd.getTrimmed("DRD30") == number) reopened = t.drd.recNo();
      ASSERT_NE(reopened, 0u) << number;
      EXPECT_EQ(receptionBytes(reopened), receptions[number]) << number;
    }
    // The reopened receptions are cancelled and removed for the next case.
    XB_ASSERT_OK(t.drd.lockTable());
    uint32_t removed = 0;
    XB_ASSERT_OK(t.drd.deleteWhere(".T.", &removed));
    XB_ASSERT_OK(t.drd.unlock());
  }
}

// The office's case: the referrer had no statistics row when the trip was
// closed and got one since; un-closing takes from him nothing he never got.
TEST_F(UncloseExactProperty, AReferrerWithoutARowAtTheCloseLosesNothing) {
  ReceptionSettings s = pointSettings();
  closing->setSettings(s);
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(
      addReception({{"DRD12", std::string("010-2020-2020")}, {"DRD11", int64_t(12000)}}), &out));
  ASSERT_EQ(out.customerNo, kReferred);
  const uint32_t trip = tripOf("2612100001");
  XB_ASSERT_OK(closing->closeReception(
      addReception({{"DRD12", std::string("010-2121-2121")},
                    {"DRD30", std::string("2612100002")},
                    {"DRD11", int64_t(10000)}}),
      &out));
  const Stats late = stats(kLateReferrer);
  std::vector<QString> notices;
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), s, trip, &notices));
  EXPECT_EQ(stats(kLateReferrer), late);
  EXPECT_EQ(stats(kReferred), (Stats{0, 0, 0, 0, 0}));
}
