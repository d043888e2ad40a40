// Random office days over random settings: receptions taken, assigned and
// re-assigned on the day or another day or month, cancelled, closed and
// un-closed in any order, customers deleted and their numbers given again.
// After each day every driver's day, every customer statistic and every
// shop ledger row equals a recount from the tables (the driver's days from
// what assignment posted), and none is below zero.
#include <gtest/gtest.h>

#include <QDateTime>
#include <filesystem>
#include <map>
#include <random>

#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerDelete.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/closing/ShopLedgers.h"
#include "dispatch/closing/TripArchive.h"
#include "dispatch/closing/TripClosing.h"
#include "dispatch/reception/DriverAssignment.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "platform/CodePage.h"

namespace {

constexpr int kDays = 200;
// Day c of the run uses seed 45001 + c, so the seed a failure names rebuilds that one day without
// the others.
constexpr uint32_t kFirstSeed = 45001;
constexpr int kStepsPerDay = 12;

// Must list each month that occurs in kReceptionDates and kOperatingDates: driverDays() opens
// these months only, so a posting to a month left out here would go uncompared.
const char* const kMonths[] = {"202611", "202612"};
const char* const kDrivers[] = {"박기사", "이기사"};
const char* const kReceptionDates[] = {"2026.11.28", "2026.12.09", "2026.12.10"};
const char* const kOperatingDates[] = {"2026.11.30", "2026.12.09", "2026.12.10"};
const char* const kPhones[] = {"010-1111-0001", "010-2222-0002", "010-3333-0003",
                               "010-4444-0004", "010-5555-0005"};
// No shop, then two shop numbers right-aligned to ten characters. makeOfficeFolder() gives shop 3
// a row in SLC and adds none for 44, so trips also name a shop it did not set up.
const char* const kShops[] = {"", "         3", "        44"};

// What a trip is known to have put where, kept by the test itself.
struct Known {
  bool onDriversDay = false;  // assignment posted it and no cancel took it off
  std::string driver, day;
  // DRD11 plus DRD24 as they stood right after the assignment. close() does not touch it, so
  // rounding the fare at the close is not expected to change the driver's day.
  int64_t dayAmount = 0;
  // Its last close: the customer's and the referrer's points.
  int64_t points = 0, remaining = 0, referral = 0;
  uint32_t referrerRow = 0;  // the DRS record that got the referral
};

// The office's folder before its first day: every table, two drivers with
// their rows in both months' attendance, one shop. Made once and copied
// for each day.
void makeOfficeFolder(const std::filesystem::path& folder) {
  XB_ASSERT_OK(data::makeDefaultDataFolder(folder));
  xb::Table drn;
  XB_ASSERT_OK(DRNTableOpen(drn, folder));
  for (int d = 0; d < 2; ++d) {
    // The same ten-wide number that assign() hands over in PickedDriver.
    addRow(drn, {{"DRN01", PadLeft(std::to_string(d + 1), 10, ' ')}, {"DRN03", cp(kDrivers[d])}});
  }
  for (const char* month : kMonths) {
    xb::Table m;
    XB_ASSERT_OK(DRMONTableOpen(m, month, folder));
    // driverDays() walks the attendance rows it finds, so a driver without a row in a month would
    // not be compared there.
    for (const char* driver : kDrivers) addRow(m, {{"DRMON02", cp(driver)}});
  }
  ReceptionTables t;
  XB_ASSERT_OK(t.open(folder));
  addRow(t.slc, {{"SLM05", std::string("         3")}, {"SLM01", cp("한빛호텔")}});
}

class Office {
 public:
  explicit Office(uint32_t seed) : rnd_(seed) {}

  void open(const std::filesystem::path& firstDay) {
    std::filesystem::copy(firstDay, dir_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    XB_ASSERT_OK(t_.open(dir_.path()));
    XB_ASSERT_OK(DRNTableOpen(drn_, dir_.path()));
    // The clock is fixed at 2026.12.10 18:30, so a seed gives the same day whenever the test runs.
    closing_ = std::make_unique<TripClosing>(t_, ReceptionSettings(), [] {
      return QDateTime(QDate(2026, 12, 10), QTime(18, 30));
    });
    XB_ASSERT_OK(closing_->open());
    XB_ASSERT_OK(cards_.open(dir_.path()));
  }

  // One random step; a short text of what it did, for the failure report.
  std::string step() {
    // Out of 20: take 5, assign 4, cancel 2, close 4, un-close 4, delete 1. A step that finds
    // nothing to work on still counts as one of the day's twelve.
    const int op = pick(20);
    if (op < 5) return take();
    if (op < 9) return assign();
    if (op < 11) return cancel();
    if (op < 15) return close();
    if (op < 19) return unclose();
    return deleteHighestCustomer();
  }

  // Every difference between the tables and the recount.
  std::vector<std::string> differences() {
    std::vector<std::string> out;
    driverDays(out);
    statistics(out);
    ledgers(out);
    return out;
  }

 private:
  // n must be above zero, so callers check for an empty list first. A plain remainder of mt19937
  // gives the same sequence with every standard library, which uniform_int_distribution does not
  // promise.
  int pick(int n) { return int(rnd_() % uint32_t(n)); }

  std::vector<uint32_t> liveRows(xb::Table& table) {
    std::vector<uint32_t> rows;
    // Drops the scope and order an earlier step may have left on the shared table. The record
    // numbers are gathered before anything is done with them, so callers may move the table
    // freely, but they must go to a row again before reading it.
    table.clearScope();
    table.setOrder(0);
    (void)table.setFilter("");
    for (xb::Status s = table.goTop(); s && !table.eof(); s = table.skip())
      if (!table.deleted()) rows.push_back(table.recNo());
    return rows;
  }
  // An open reception, none when there is none; `uncancelled` leaves out
  // the cancelled ones.
  uint32_t anyReception(bool uncancelled) {
    std::vector<uint32_t> rows;
    for (uint32_t r : liveRows(t_.drd)) {
      (void)t_.drd.goTo(r);
      if (!uncancelled || TrimStr(t_.drd.getString("DRD20")).empty()) rows.push_back(r);
    }
    if (rows.empty()) return 0;
    // Leaves DRD standing on the chosen record. assign() and cancel() rely on that when they call
    // assignmentStartOf(), and close() when it reads DRD30.
    const uint32_t r = rows[size_t(pick(int(rows.size())))];
    (void)t_.drd.goTo(r);
    return r;
  }

  std::string take() {
    // The empty entry stands for no referrer. Customer numbers are kept with their padding,
    // because close() compares SLM05 with DRH40 untrimmed.
    std::vector<std::string> referrers = {""};
    for (uint32_t r : liveRows(t_.drm)) {
      (void)t_.drm.goTo(r);
      referrers.push_back(t_.drm.getString("SLM05"));
    }
    // Never used twice within a day, so it can key known_ through assigning, closing and
    // un-closing.
    const std::string number = "M" + std::to_string(++serial_);
    const std::string shop = kShops[pick(3)];
    // DRD11 runs from 1,000 to 30,500 in steps of 500 and DRD24 is 0, 1,000 or 2,000. Braced lists
    // are evaluated left to right, so the random draws keep their order and the seed its meaning.
    addRow(t_.drd, {{"DRD04", std::string(kReceptionDates[pick(3)])},
                    {"DRD30", number},
                    {"DRD15", std::string("09:15")},
                    {"DRD06", cp("역전")},
                    {"DRD08", cp("시청")},
                    {"DRD12", std::string(kPhones[pick(5)])},
                    {"DRD11", int64_t(pick(30) * 1000 + pick(2) * 500 + 1000)},
                    {"DRD24", int64_t(pick(3) * 1000)},
                    {"DRD13C", shop},
                    {"DRD13", shop.empty() ? std::string() : cp("한빛호텔")},
                    {"DRD40", referrers[size_t(pick(int(referrers.size())))]},
                    {"DRD45", kNotPosted}});
    return "take " + number;
  }

  std::string assign() {
    // The pick may already have a driver, which makes this a re-assignment.
    if (!anyReception(true)) return "assign: none";
    const AssignmentStart start = assignmentStartOf(t_.drd);
    const int d = pick(2);
    PickedDriver picked;
    picked.name = cp(kDrivers[d]);
    picked.number = PadLeft(std::to_string(d + 1), 10, ' ');
    picked.minutes = 15;
    // Drawn apart from the reception's own date, so a trip received on 2026.12.10 can be worked on
    // 2026.11.30, in the other month's table.
    const char* operatingDate = kOperatingDates[pick(3)];
    AssignmentOutcome out;
    EXPECT_TRUE(assignDriver(t_, drn_, ReceptionSettings(), start, picked, operatingDate, "10:30",
                             &out)
                    .isOk());
    // The expectation is read back from the stored record, so DRD must stand on it again after the
    // assignment.
    XB_EXPECT_OK(t_.drd.goTo(start.loaded.recNo));
    const std::string number = TrimStr(t_.drd.getString("DRD30"));
    Known& k = known_[number];
    // A re-assignment overwrites driver, day and amount together. The recount then expects the
    // trip on the new day alone, so a posting left behind on the former day shows up as a
    // difference.
    k.onDriversDay = out.posted;
    k.driver = TrimStr(t_.drd.getString("DRD10"));
    k.day = postedDay(t_.drd.getInt("DRD45"), TrimStr(t_.drd.getString("DRD04")));
    k.dayAmount = t_.drd.getInt("DRD11") + t_.drd.getInt("DRD24");
    return "assign " + number + " on " + operatingDate + (out.posted ? " posted" : "");
  }

  std::string cancel() {
    if (!anyReception(true)) return "cancel: none";
    const AssignmentStart start = assignmentStartOf(t_.drd);
    XB_EXPECT_OK(cancelReception(t_, start.loaded, cp("고객취소")));
    // Only the flag is cleared; driverDays() skips the entry whatever driver and day it still
    // holds.
    known_[TrimStr(start.loaded.number)].onDriversDay = false;
    return "cancel " + TrimStr(start.loaded.number);
  }

  std::string close() {
    // Cancelled receptions may be picked here too.
    const uint32_t rec = anyReception(false);
    if (!rec) return "close: none";
    const std::string number = TrimStr(t_.drd.getString("DRD30"));
    // Each close draws its own settings, so one customer's counters add up points earned under
    // different rates.
    const ReceptionSettings s = randomPointSettings(rnd_);
    closing_->setSettings(s);
    CloseOutcome out;
    XB_EXPECT_OK(closing_->closeReception(rec, &out));
    // Any other result leaves no closed trip to expect, so what is known of the trip stays as it
    // was.
    if (out.result != CloseResult::Closed) return "close " + number + " (removed)";
    // Takes the last record of DRH as the trip just closed; the check of DRH30 below fails if it
    // is another one.
    XB_EXPECT_OK(t_.drh.goTo(t_.drh.recCount()));
    EXPECT_EQ(TrimStr(t_.drh.getString("DRH30")), number);
    // DRH11 already holds the fare after rounding, so closingFare() is not applied again. A fare
    // of 24,500 rounded to 20,000 earns 1,000 points at 5 %, not 1,225.
    const TripPoints pts = pointsForFare(s, t_.drh.getInt("DRH11"));
    const bool shopTrip = !TrimStr(t_.drh.getString("DRH13C")).empty();
    const std::string referrer = t_.drh.getString("DRH40");
    Known& k = known_[number];
    k.points = pts.points;
    // With noShopPoints a shop's trip still counts in the total but adds nothing to what remains:
    // 1,250 points give 1,250 in DRS05 and 0 in DRS03.
    k.remaining = s.noShopPoints && shopTrip ? 0 : pts.points;
    k.referral = 0;
    k.referrerRow = 0;
    if (pts.referral != 0) {
      // The referrer is remembered by record, not by number: once he is deleted and his number
      // given again, the new holder must not be expected to have this referral. Without a matching
      // live row the referral stays 0.
      for (uint32_t r : liveRows(t_.drs)) {
        (void)t_.drs.goTo(r);
        if (t_.drs.getString("SLM05") == referrer && !TrimStr(referrer).empty()) {
          k.referral = pts.referral;
          k.referrerRow = r;
        }
      }
    }
    return "close " + number + (s.roundFare ? " rounded" : "");
  }

  std::string unclose() {
    const std::vector<uint32_t> trips = liveRows(t_.drh);
    if (trips.empty()) return "unclose: none";
    const uint32_t rec = trips[size_t(pick(int(trips.size())))];
    (void)t_.drh.goTo(rec);
    const std::string number = TrimStr(t_.drh.getString("DRH30"));
    std::vector<QString> notices;
    // The settings are drawn anew and may differ from those of the close. The recount still
    // expects exactly the points of the close to be gone, so the take-back must not depend on the
    // current rates.
    XB_EXPECT_OK(uncloseTrip(t_, closing_->ledgers(), randomPointSettings(rnd_), rec, &notices));
    // Known needs no change: statistics() reads points only for trips still in DRH, and the driver
    // keeps the trip on his day.
    return "unclose " + number;
  }

  std::string deleteHighestCustomer() {
    uint32_t best = 0;
    std::string number;
    // Works through cards_, a second set of open tables over the same folder; the other steps go
    // through t_.
    for (uint32_t r : liveRows(cards_.drm)) {
      (void)cards_.drm.goTo(r);
      if (cards_.drm.getString("SLM05") > number) {
        number = cards_.drm.getString("SLM05");
        best = r;
      }
    }
    if (!best) return "delete: none";
    XB_EXPECT_OK(deleteCustomer(cards_, best, number, TripHandling::Unlink,
                                QDateTime(QDate(2026, 12, 10), QTime(19, 0))));
    return "delete customer " + TrimStr(number);
  }

  void driverDays(std::vector<std::string>& out) {
    // (driver, day) -> trips, amount, from what assignment posted for the
    // trips still open or closed.
    std::map<std::pair<std::string, std::string>, std::pair<int64_t, int64_t>> want;
    for (const auto& [number, k] : known_) {
      if (!k.onDriversDay) continue;
      auto& w = want[{k.driver, k.day}];
      ++w.first;
      w.second += k.dayAmount;
    }
    for (const char* month : kMonths) {
      xb::Table m;
      if (!DRMONTableOpen(m, month, dir_.path()).isOk()) {
        out.push_back(std::string("month ") + month + " does not open");
        continue;
      }
      for (xb::Status s = m.goTop(); s && !m.eof(); s = m.skip()) {
        const std::string driver = m.getTrimmed("DRMON02");
        // Runs to 31 in November as well. Looking up a day nobody posted to creates a zero entry
        // in want, so unused days are checked to be zero.
        for (int day = 1; day <= 31; ++day) {
          char date[11];
          // Month "202611" and day 9 give "2026.11.09", ten characters and the closing zero.
          snprintf(date, sizeof date, "%.4s.%.2s.%02d", month, month + 4, day);
          const auto w = want[{driver, date}];
          const int64_t trips = m.getInt(dayField(date, 'C'));
          const int64_t amount = m.getInt(dayField(date, 'D'));
          if (trips != w.first || amount != w.second)
            out.push_back(cp949::toQString(driver).toStdString() + " " + date + ": " + std::to_string(trips) + " / " +
                          std::to_string(amount) + ", recount " + std::to_string(w.first) +
                          " / " + std::to_string(w.second));
        }
      }
    }
  }

  void statistics(std::vector<std::string>& out) {
    struct Counters {
      int64_t remaining = 0, referral = 0, total = 0, trips = 0, amount = 0;
      bool operator==(const Counters&) const = default;
      std::string text() const {
        return std::to_string(remaining) + "/" + std::to_string(referral) + "/" +
               std::to_string(total) + "/" + std::to_string(trips) + "/" + std::to_string(amount);
      }
    };
    std::map<std::string, Counters> byCustomer;
    std::map<uint32_t, Counters> byReferrerRow;
    for (uint32_t r : liveRows(t_.drh)) {
      (void)t_.drh.goTo(r);
      const Known& k = known_[TrimStr(t_.drh.getString("DRH30"))];
      // Grouped by DRH01 as it stands now, so trips a customer delete has changed there are
      // counted under their present value.
      Counters& c = byCustomer[t_.drh.getString("DRH01")];
      c.remaining += k.remaining;
      c.total += k.points;
      c.trips += 1;
      c.amount += t_.drh.getInt("DRH11");
      // Referral points enter both the referrer's referral and his total, but not his trips or
      // amount. A close with 1,250 points and 25 referral adds 1,250 to the customer's total and
      // 25 to the referrer's.
      if (k.referrerRow) {
        byReferrerRow[k.referrerRow].referral += k.referral;
        byReferrerRow[k.referrerRow].total += k.referral;
      }
    }
    for (uint32_t r : liveRows(t_.drs)) {
      (void)t_.drs.goTo(r);
      const std::string number = t_.drs.getString("SLM05");
      // A copy, since the referral part belongs to this record alone. A customer without closed
      // trips gets all zeros here and must show zeros.
      Counters want = byCustomer[number];
      want.referral += byReferrerRow[r].referral;
      want.total += byReferrerRow[r].total;
      // The order must follow the members of Counters: remaining, referral, total, trips, amount.
      const Counters got{t_.drs.getInt("DRS03"), t_.drs.getInt("DRS04"), t_.drs.getInt("DRS05"),
                         t_.drs.getInt("DRS07"), t_.drs.getInt("DRS08")};
      if (got != want)
        out.push_back("customer " + TrimStr(number) + ": " + got.text() + ", recount " +
                      want.text());
    }
  }

  void ledgers(std::vector<std::string>& out) {
    for (std::string& d : ledgerRecountDifferences(closing_->ledgers(), t_.drh))
      out.push_back(std::move(d));
  }

  std::mt19937 rnd_;
  // Declared before the tables: members are destroyed in reverse order, so the tables go before
  // their folder.
  TempDir dir_;
  ReceptionTables t_;
  CardTables cards_;
  xb::Table drn_;
  std::unique_ptr<TripClosing> closing_;
  std::map<std::string, Known> known_;
  int serial_ = 0;
};

}  // namespace

TEST(MoneyRecountProperty, EveryDaysCountersEqualARecountFromTheTables) {
  TempDir firstDay;
  makeOfficeFolder(firstDay.path());
  // A fatal assertion inside a helper ends only that helper, so the test has to ask for it here
  // and after open().
  if (::testing::Test::HasFatalFailure()) return;
  for (int c = 0; c < kDays; ++c) {
    const uint32_t seed = kFirstSeed + uint32_t(c);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Office office(seed);
    office.open(firstDay.path());
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<std::string> done;
    for (int i = 0; i < kStepsPerDay; ++i) done.push_back(office.step());
    const std::vector<std::string> wrong = office.differences();
    // Also true when an EXPECT inside a step failed although the tables agree, so the list of
    // steps is printed then too. FAIL ends the run at the first bad day.
    if (!wrong.empty() || ::testing::Test::HasFailure()) {
      std::string steps;
      for (const std::string& d : done) steps += "  " + d + "\n";
      std::string diffs;
      for (const std::string& w : wrong) diffs += "  " + w + "\n";
      FAIL() << "seed " << seed << " after:\n" << steps << "differs:\n" << diffs;
    }
  }
}
