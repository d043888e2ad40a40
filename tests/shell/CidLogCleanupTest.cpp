// The menu's caller-ID log clean-up keeps the operating date's rows only.
#include "shell/CidLogCleanup.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "data/ShopSalesTables.h"
#include "platform/table/Table.h"

TEST(CidLogCleanup, RemovesEarlierAndLaterDaysAndKeepsTheOperatingDate) {
  TempDir dir;
  ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF"));
  xb::Table log;
  ASSERT_TRUE(CIDLOGTableOpen(log, dir.path()));
  for (const char* date : {"2024.03.04", "2024.03.05", "2024.03.06", "2024.03.05", "2024.02.01"}) {
    ASSERT_TRUE(log.appendBlank());
    ASSERT_TRUE(log.setString("DATE", date));
    ASSERT_TRUE(log.commit());
    ASSERT_TRUE(log.unlock());
  }
  uint32_t removed = 0;
  ASSERT_TRUE(removeOtherDays(log, "2024.03.05", &removed));
  EXPECT_EQ(removed, 3u);
  log.setOrder(0);
  std::vector<std::string> left;
  ASSERT_TRUE(log.goTop());
  while (!log.eof()) {
    left.push_back(log.getTrimmed("DATE"));
    ASSERT_TRUE(log.skip(1));
  }
  EXPECT_EQ(left, (std::vector<std::string>{"2024.03.05", "2024.03.05"}));
}
