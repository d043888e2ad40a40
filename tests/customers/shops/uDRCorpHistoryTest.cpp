// The shop's trip history: only the shop's closed trips, the latest current,
// and nothing at all for a blank number.
#include <gtest/gtest.h>

#include <QTableView>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "customers/shops/uDRCorpHistory.h"
#include "data/tables/TripTables.h"

// Opens the history window on a small trip table and checks which rows it lists, which one is
// current and how it is titled. The trips are written before the window is built, and each window
// gets its shop number through the constructor.
TEST(ShopHistory, ListsTheShopsTripsWithTheLatestCurrentAndNothingForABlankNumber) {
  TempDir dir;
  ProgramFolderOverride home(dir.path());
  XB_ASSERT_OK(DRHTableCreate(dir / "DRH.DBF"));
  // Shop 15 ends in the same digit as shop 5, and the last trip has no shop, so a loose comparison
  // or a blank number would pick up extra rows.
  const struct {
    const char* shop;
    const char* day;
  } trips[] = {{"         5", "2024.05.01"},
               {"        15", "2024.05.02"},
               {"         5", "2024.05.03"},
               {"", "2024.05.04"}};
  for (const auto& t : trips)
    addRow(dir / "DRH.DBF", {{"DRH13C", std::string(t.shop)}, {"DRH04", std::string(t.day)}});
  AppContext context(resolveAppFolders());
  {
    TFormDRCorpHistory history(context, "         5", "SHOP", nullptr);
    EXPECT_EQ(history.rowCount(), 2);
    EXPECT_EQ(history.windowTitle(), QStringLiteral("과거내역 ( SHOP )"));
    const QModelIndex current = history.grid()->currentIndex();
    // Rows count from 0, so 1 is the second and later of the two trips.
    EXPECT_EQ(current.row(), 1);
    EXPECT_EQ(history.grid()->model()->index(current.row(), 0).data().toString(),
              QStringLiteral("2024.05.03"));
  }
  for (const char* blank : {"", "          ", "    .  .  "}) {
    TFormDRCorpHistory history(context, blank, "", nullptr);
    EXPECT_EQ(history.rowCount(), 0) << blank;
  }
}
