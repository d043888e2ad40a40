// The deposit list's period, the entry's proposal and its date.
#include <gtest/gtest.h>

#include "../../support/StatusAssertions.h"
#include "../../support/TableRows.h"
#include "../../support/TempDir.h"
#include "data/tables/CodeTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "dispatch/drivers/DepositRules.h"

// Pins down four functions behind the deposit list: the filter text for a period, the deposit
// proposed for a fare, the fare rows read from a table and the date text to store. Three of the
// tests walk a list of cases and call the function directly, so a new rule is one more row there.
// The fare-table test needs a data folder with real rows. What fareDepositTable returns is the
// same list that proposeDeposit gets as terms.fareTable.
TEST(DepositRules, DateRangeFilter) {
  struct Case {
    const char* date;
    int span;
    bool months;
    const char* from;
  } cases[] = {{"2024.03.01", 1, false, "2024.02.29"},
               {"2024.03.01", 7, false, "2024.02.23"},
               {"2024.05.31", 3, true, "2024.02.29"},
               {"2024.03.31", 1, true, "2024.02.29"},
               {"2025.01.15", 1, true, "2024.12.15"}};
  // The given date is the end of the period and both ends are included. A month step that lands on
  // a missing day is cut to the month's last: 2024.05.31 less three months is 2024.02.29.
  for (const Case& c : cases)
    EXPECT_EQ(dateRangeFilter(c.date, c.span, c.months),
              std::string("(DRH04 >= \"") + c.from + "\" .and. DRH04 <= \"" + c.date + "\")")
        << c.date;
  // A date that does not exist, or none, gives an empty filter text.
  EXPECT_EQ(dateRangeFilter("2024.02.30", 1, false), "");
  EXPECT_EQ(dateRangeFilter("", 1, false), "");
}

TEST(DepositRules, ProposeDeposit) {
  // The fare 25000 stands here twice: type 3 must take the first match, 10000, not 1. The match is
  // exact, so 26000 gets no proposal.
  const std::vector<FareDeposit> table{{20000, 8000}, {25000, 10000}, {25000, 1}};
  struct Case {
    const char* type;
    int64_t percent;
    std::optional<int64_t> driverPercent;
    int64_t fare;
    std::optional<int64_t> expected;
  } cases[] = {
      {"1", 10, std::nullopt, 25000, 25000},
      {"1", 10, std::nullopt, 0, std::nullopt},
      {"2", 15, std::nullopt, 25000, 3750},
      {"2", 0, std::nullopt, 25000, std::nullopt},
      {"2", 30, std::nullopt, 410, 123},
      {"3", 10, std::nullopt, 25000, 10000},
      {"3", 10, std::nullopt, 26000, std::nullopt},
      {"4", 10, 20, 25000, 5000},
      {"4", 10, std::nullopt, 25000, std::nullopt},
      {"9", 10, 20, 25000, std::nullopt},
      {"4", 10, 20, -5, std::nullopt},
  };
  for (const Case& c : cases) {
    DepositTerms terms;
    terms.type = c.type;
    terms.percent = c.percent;
    terms.fareTable = table;
    terms.driverPercent = c.driverPercent;
    EXPECT_EQ(proposeDeposit(terms, c.fare), c.expected) << c.type << " " << c.fare;
  }
}

TEST(DepositRules, TheFareTableIsTheFirstTenRows) {
  TempDir dir;
  XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
  xb::Table slwith;
  XB_ASSERT_OK(SLWITHTableOpen(slwith, dir.path()));
  // Two rows more than are read; fare and deposit follow from i, so front and back show which rows
  // were taken.
  for (int i = 1; i <= 12; ++i)
    addRow(slwith, {{"SLCOM12", std::to_string(i * 1000)}, {"SLCOM13", std::to_string(i)}});
  XB_ASSERT_OK(slwith.goTo(2));
  XB_ASSERT_OK(slwith.lock());
  XB_ASSERT_OK(slwith.setString("SLCOM12", "3000000000"));  // beyond 32 bits
  XB_ASSERT_OK(slwith.setString("SLCOM13", "2500000000"));
  XB_ASSERT_OK(slwith.commit());
  XB_ASSERT_OK(slwith.unlock());
  const std::vector<FareDeposit> rows = fareDepositTable(slwith);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), (FareDeposit{1000, 1}));
  EXPECT_EQ(rows[1], (FareDeposit{3'000'000'000, 2'500'000'000}));
  EXPECT_EQ(rows.back(), (FareDeposit{10000, 10}));
}

TEST(DepositRules, TheStoredDepositDate) {
  struct Case {
    const char* typed;
    bool ok;
    const char* stored;
  } cases[] = {{"", true, ""},
               {"    .  .  ", true, ""},
               {"2024.02.29", true, "2024.02.29"},
               {"2023.02.29", false, ""},
               {"2024.13.01", false, ""},
               {"2024.1.1", false, ""}};
  for (const Case& c : cases) {
    // Compared after a success only; what a refused date leaves here is not pinned.
    std::string stored = "unchanged";
    EXPECT_EQ(depositDateToStore(c.typed, &stored).isOk(), c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(stored, c.stored) << c.typed;
    }
  }
}
