// The menu's caller-ID log clean-up keeps the operating date's rows only.
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/ShopSalesTables.h"
#include "platform/table/Table.h"
#include "shell/CidLogCleanup.h"

// Fills a fresh log with rows from several dates, calls removeOtherDays for one of them, and then
// walks the table to see which rows are left.
TEST(CidLogCleanup, RemovesEarlierAndLaterDaysAndKeepsTheOperatingDate) {
  TempDir dir;
  ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF"));
  xb::Table log;
  ASSERT_TRUE(CIDLOGTableOpen(log, dir.path()));
  for (const char* date : {"2024.03.04", "2024.03.05", "2024.03.06", "2024.03.05", "2024.02.01"}) {
    ASSERT_NO_FATAL_FAILURE(addRow(log, {{"DATE", date}}));
  }
  uint32_t removed = 0;
  ASSERT_TRUE(removeOtherDays(log, "2024.03.05", &removed));
  // Five rows go in and two carry 2024.03.05, so 5 - 2 = 3 are removed.
  EXPECT_EQ(removed, 3u);
  log.setOrder(0);
  std::vector<std::string> left;
  // Two rows must remain, so failing to reach a first one ends the test.
  ASSERT_TRUE(log.goTop());
  while (!log.eof()) {
    left.push_back(log.getTrimmed("DATE"));
    ASSERT_TRUE(log.skip(1));
  }
  EXPECT_EQ(left, (std::vector<std::string>{"2024.03.05", "2024.03.05"}));
}
