// Cash months and deposit books for the book tests, and their rebuilt balances.
#include "BookFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "StatusAssertions.h"
#include "data/tables/BookTables.h"

namespace bookfixture {

// Opens cash and deposit tables for tests, creating a table file only when it is missing, so rows
// from an earlier call stay. The two balance readers walk records by number from 1, skip deleted
// rows and key their maps by record number, so stored and rebuilt balances can be compared
// directly. Both move the table's current record.
void openCashMonth(const std::filesystem::path& folder, xb::Table& month,
                   const std::string& yyyymm) {
  const auto templ = folder / "COIN" / "SLCOIN.DBF";
  if (!std::filesystem::exists(templ)) {
    std::filesystem::create_directories(folder / "COIN");
    XB_ASSERT_OK(SLCOINTableCreate(templ));
  }
  XB_ASSERT_OK(SLCOINTableOpen(month, yyyymm, folder));
}

void openDepositBook(const std::filesystem::path& folder, xb::Table& book) {
  if (!std::filesystem::exists(folder / "SLBANK.DBF")) {
    XB_ASSERT_OK(SLBANKTableCreate(folder / "SLBANK.DBF"));
  }
  XB_ASSERT_OK(SLBANKTableOpen(book, folder));
}

std::map<uint32_t, int64_t> storedBalances(xb::Table& table) {
  std::map<uint32_t, int64_t> out;
  for (uint32_t r = 1; r <= table.recCount(); ++r) {
    EXPECT_TRUE(table.goTo(r).isOk());
    if (!table.deleted()) out[r] = table.getInt("SLB13");
  }
  return out;
}

std::map<uint32_t, int64_t> rebuiltBalances(xb::Table& table, bool perBank) {
  // (date, recNo, bank, change)
  std::vector<std::tuple<std::string, uint32_t, std::string, int64_t>> rows;
  for (uint32_t r = 1; r <= table.recCount(); ++r) {
    EXPECT_TRUE(table.goTo(r).isOk());
    if (table.deleted()) continue;
    rows.emplace_back(table.getString("SLB01"), r, table.getString("SLB03"),
                      table.getInt("SLB11") - table.getInt("SLB12"));
  }
  // Tuples compare by date, then record number; that number is unique, so bank and change never
  // decide the order.
  std::sort(rows.begin(), rows.end());
  std::map<std::string, int64_t> chains;
  std::map<uint32_t, int64_t> out;
  for (const auto& [date, r, bank, change] : rows) {
    // A new key starts at 0, and without perBank every row shares the empty key. Changes A +1000,
    // B +500, A -300 give 1000, 500, 700 per bank, but 1000, 1500, 1200 as one chain.
    int64_t& balance = chains[perBank ? bank : std::string()];
    balance += change;
    out[r] = balance;
  }
  return out;
}

}  // namespace bookfixture
