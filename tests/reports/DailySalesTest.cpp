// The daily sales chart's points: one per date in date order, the day's
// fares with extra fares, totals past 2^31, and the title with both totals.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "reports/DailySales.h"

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

}  // namespace
