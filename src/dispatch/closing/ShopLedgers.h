// The partner shops' sales ledgers by month (PLMM), quarter (PLYQ) and
// half-year (PLYH). Each row holds one shop's sales of one period (PL05),
// the sales of the shop's preceding row (PL04) and the difference (PL06);
// in PL02 order (shop, then period) each row's PL04 is the PL05 of the
// shop's row before it. Closing adds a trip's amount, un-closing and the
// archive's delete take it back, all inside the caller's unit of work.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/units/UnitOfWork.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct ShopLedgers {
  xb::Table plmm, plyq, plyh;

  // Opens the three ledgers of `dataFolder` that are not open yet.
  xb::Status open(const std::filesystem::path& dataFolder);
  // Declares the three table locks in `unit`: one posting writes all three.
  void declareLocks(data::UnitOfWork& unit);
};

// The rows a posting of `shop` (SLM05 as stored) on `date` writes in each
// ledger (PLMM, PLYQ, PLYH), found as the ledgers are: the period's row and
// the shop's rows after it, which take its sales on; a ledger whose period
// has no row yet is needed whole, since the row it gets must be the only
// one of its period.
struct LedgerRows {
  std::array<std::vector<uint32_t>, 3> rows;
  std::array<bool, 3> whole{};
  bool operator==(const LedgerRows&) const = default;
};
LedgerRows ledgerRowsOf(ShopLedgers& l, std::string_view shop, std::string_view date);
// Declares the locks of `rows` in `unit`.
void declareLedgerRows(data::UnitOfWork& unit, ShopLedgers& l, const LedgerRows& rows);

// Period keys of a date "YYYY.MM.DD": "YYYYMM", the quarter "YYYY01".."04"
// and the half "YYYY01"/"YYYY02".
std::string monthPeriod(std::string_view date);
std::string quarterPeriod(std::string_view date);
std::string halfPeriod(std::string_view date);

// Adds `delta` (above 0) to the sales of `shop` (SLM05 as stored) on `date`
// in all three ledgers. A period without a row gets one named `shopName`,
// chained between the shop's neighbouring rows.
// REQUIRES: the unit active with declareLocks() done. Fails with the unit's
// error (the unit is then rolled back).
xb::Status postShopSales(data::UnitOfWork& unit, ShopLedgers& l, std::string_view shop,
                         std::string_view date, int64_t delta, std::string_view shopName);

// Takes back `amount` that a posting added: never below 0, never from a
// period without a row (that posting is not in the ledger). A period row
// whose sales come back to 0 is removed and the shop's following row chained
// to the row before, as a recalculation from the remaining trips has it,
// whatever order the postings are taken back in.
xb::Status takeBackShopSales(data::UnitOfWork& unit, ShopLedgers& l, std::string_view shop,
                             std::string_view date, int64_t amount);

// Adds `delta` to one ledger's period `period`; a period without a row gets
// one.
xb::Status updatePeriodLedger(data::UnitOfWork& unit, xb::Table& ledger, std::string_view shop,
                              std::string_view period, int64_t delta, std::string_view shopName);

// The sales amount a closed trip counts for its shop: fare plus extra fare
// when the trip has a shop, no cancel mark and the sum is above 0, else 0
// (a zero row would change the next period's comparison).
int64_t shopSalesOf(std::string_view shop, std::string_view cancelMark, int64_t fare,
                    int64_t extra);
