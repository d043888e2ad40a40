// The reception fixture with the closing machinery: a referrer, a second
// telephone on the customer, helpers to add receptions and read the
// statistics, closed trips and shop ledgers back.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ReceptionFixture.h"
#include "dispatch/closing/ShopLedgers.h"
#include "dispatch/closing/TripClosing.h"

// Point settings drawn at random: every points type, rates, referral
// points, rounding and shop points.
ReceptionSettings randomPointSettings(std::mt19937& rnd);

// Every way the three ledgers of `l` differ from a recount of the closed
// trips of `drh`: a row per shop and period with their sales, chained in
// period order (PL04 the sales of the shop's row before, PL06 the change),
// and no other row.
std::vector<std::string> ledgerRecountDifferences(ShopLedgers& l, xb::Table& drh);

class ClosingFixture : public ReceptionFixture {
 protected:
  // Customer 7 also has 02-555-0007 as second telephone; customer
  // "         9" 이영희 (referrer) has statistics with 50 referral points.
  static const char* referrerNo() { return "         9"; }
  static ReceptionSettings pointSettings();  // type "2", 5 %, referrers 1 per 1,000

  void SetUp() override;
  // Appends a reception of kDate with driver 박기사 and the given fields
  // over these defaults; returns its record number.
  uint32_t addReception(const FieldValues& fields);
  struct Stats {
    int64_t remaining = 0, referral = 0, total = 0, trips = 0, amount = 0;
    bool operator==(const Stats&) const = default;
  };
  Stats stats(const std::string& number);
  // Live rows of a table as "field=value|..." over `fields`, in entry order.
  std::vector<std::string> rows(xb::Table& table, const std::vector<std::string>& fields);
  // (shop, period) -> {PL04, PL05, PL06} of one ledger.
  std::map<std::string, std::vector<int64_t>> ledger(xb::Table& table);
  int liveCount(xb::Table& table);
  // Gives shop "         4" a row in each of the closing's ledgers and locks
  // those rows through `other` (opened here), as another PC at work would.
  void holdAnotherShopsRows(ShopLedgers& other);

  QDateTime now() const { return QDateTime(QDate(2026, 12, 10), QTime(18, 30)); }
  std::unique_ptr<TripClosing> closing;
};
