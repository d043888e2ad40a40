// The daily sales chart's points: one per date in date order, the day's
// fares with extra fares, totals past 2^31, and the title with both totals.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "reports/charts/DailySales.h"

namespace {

class DailySalesTest : public ReportPrintTest {};

TEST_F(DailySalesTest, OnePointPerDateWithTheTotals) {
  xb::Table trips;
  openClosedTrips(trips);
  addTrip(trips, "2024.05.02", "KIM", 10000, 500, 3000);
  addTrip(trips, "2024.05.01", "LEE", 20000, 0, 1000);
  addTrip(trips, "2024.05.02", "LEE", 5000, 0, 0);
  for (int i = 0; i < 250; ++i) addTrip(trips, "2024.05.03", "PARK", 9'999'999);
  ASSERT_TRUE(trips.setOrder("DRH04"));
  reports::DailySales sales;
  XB_ASSERT_OK(reports::dailySales(trips, "DRH", &sales));
  ASSERT_EQ(sales.days.size(), 3u);
  EXPECT_EQ(sales.days[0].label, "(05.01)");
  EXPECT_EQ(sales.days[0].value, 20000);
  EXPECT_EQ(sales.days[1].value, 15500);
  EXPECT_EQ(sales.days[2].value, 2'499'999'750);
  EXPECT_EQ(sales.sales, 2'500'035'250);
  EXPECT_EQ(sales.deposits, 4000);
  EXPECT_EQ(reports::dailySalesTitle("T", sales),
            "T" + Cp949("   총매출액 : 2,500,035,250   총입금액 : 4,000"));
}

// Dates lying out of order in the file, a deleted row, a row failing the
// filter, rows outside the scope: summed in file order or walked row by
// row (a table narrowed by a row set), the same points in date order.
TEST_F(DailySalesTest, ShuffledDaysGiveTheirPointsInDateOrder) {
  xb::Table trips;
  openClosedTrips(trips);
  addTrip(trips, "2024.05.03", "KIM", 3000, 30, 1);
  addTrip(trips, "2024.05.01", "LEE", 100000, 0, 0, 0, {{"DRH01", "GONE"}});
  addTrip(trips, "2024.05.02", "PARK", 2000, 20, 2);
  addTrip(trips, "2024.05.01", "KIM", 200000, 0, 0, 0, {{"DRH20", "X"}});
  addTrip(trips, "2024.05.04", "KIM", 400000);
  addTrip(trips, "2024.05.01", "CHO", 1000, 10, 4);
  addTrip(trips, "2024.04.30", "KIM", 500000);
  addTrip(trips, "2024.05.03", "LEE", 300, 3, 8);
  XB_ASSERT_OK(trips.deleteWhere("DRH01 = \"GONE\""));
  XB_ASSERT_OK(trips.setFilter("(DRH04 = \"2024.05\") .and. DRH20=\" \""));
  ASSERT_TRUE(trips.setOrder("DRH04"));
  trips.setScope("2024.05.01", "2024.05.03");
  for (bool rowByRow : {false, true}) {
    if (rowByRow) trips.setRowSet({1, 2, 3, 4, 5, 6, 7, 8});
    reports::DailySales sales;
    XB_ASSERT_OK(reports::dailySales(trips, "DRH", &sales));
    ASSERT_EQ(sales.days.size(), 3u) << rowByRow;
    EXPECT_EQ(sales.days[0].label, "(05.01)");
    EXPECT_EQ(sales.days[0].value, 1010);
    EXPECT_EQ(sales.days[1].label, "(05.02)");
    EXPECT_EQ(sales.days[1].value, 2020);
    EXPECT_EQ(sales.days[2].label, "(05.03)");
    EXPECT_EQ(sales.days[2].value, 3333);
    EXPECT_EQ(sales.sales, 6363);
    EXPECT_EQ(sales.deposits, 15);
    EXPECT_TRUE(trips.eof());
    EXPECT_EQ(trips.orderName(), "DRH04");
  }
}

}  // namespace
