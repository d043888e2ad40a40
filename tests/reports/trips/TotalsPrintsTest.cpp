// The one-line-per-group prints (91 drivers side by side, 92 days with the
// running balance) and the cancellation list (94) as text.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "reports/trips/uDRPrt91.h"
#include "reports/trips/uDRPrt92.h"
#include "reports/trips/uDRPrt94.h"

namespace {

class TotalsPrintsTest : public ReportPrintTest {
 protected:
  // Trips lying in the file out of every order: days and drivers drawn at
  // random, rows failing the filter, a row of another month, a deleted row.
  void addShuffledMonth(xb::Table& trips) {
    uint32_t seed = 5;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    const char* drivers[] = {"PARK", "AHN",  "YOON", "CHO", "LEE", "BAE",
                             "KIM",  "JANG", "HAN",  "SEO", "OH"};
    for (int i = 0; i < 90; ++i) {
      const std::string day = "2024.05.0" + std::to_string(1 + next(9));
      addTrip(trips, day, drivers[next(11)], 1000 * (1 + next(30)), 100 * next(5), 500 * next(9),
              300 * next(4), {{"DRH20", next(12) == 0 ? "X" : " "}});
    }
    addTrip(trips, "2024.04.30", "KIM", 7000);
    addTrip(trips, "2024.05.05", "GONE", 9000, 0, 0, 0, {{"DRH01", "GONE"}});
    uint32_t deleted = 0;
    ASSERT_TRUE(trips.deleteWhere("DRH01 = \"GONE\"", &deleted));
    ASSERT_EQ(deleted, 1u);
  }
};

TEST_F(TotalsPrintsTest, DriverTotalsPairFiveDriversAcrossAPageBreak) {
  xb::Table trips;
  openClosedTrips(trips);
  const char* drivers[] = {"AHN", "BAE", "CHO", "DO", "EOM"};
  for (int d = 0; d < 5; ++d)
    for (int trip = 0; trip <= d; ++trip)
      addTrip(trips, "2024.05.01", drivers[d], 10000, 1000, 3000, 500);
  ASSERT_TRUE(trips.setOrder("DRH10"));
  lastLine("DRPRT#91", 15);
  toText();
  TDRPrt91 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintDriverTotals("T"));
  expectGolden("drprt91.txt");
}

TEST_F(TotalsPrintsTest, DriverTotalsOfNothingPrintNoDriverLine) {
  xb::Table trips;
  openClosedTrips(trips);
  toText();
  TDRPrt91 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintDriverTotals("T"));
  const std::string text = output();
  EXPECT_NE(text.find("(0)"), std::string::npos);
  EXPECT_EQ(text.find("(1)"), std::string::npos);
}

TEST_F(TotalsPrintsTest, DayTotalsKeepADaySplitByAPageOnOneLine) {
  xb::Table trips;
  openClosedTrips(trips);
  for (int i = 0; i < 12; ++i) addTrip(trips, "2024.05.01", "KIM", 10000, 0, 3000, 1000);
  for (int i = 0; i < 3; ++i) addTrip(trips, "2024.05.02", "KIM", 5000, 0, 1000, 0);
  addTrip(trips, "2024.05.03", "KIM", 20000, 0, 2000, 0);
  ASSERT_TRUE(trips.setOrder("DRH04"));
  // The first day's line fills the page: the break falls inside the second.
  lastLine("DRPRT#92", 14);
  toText();
  TDRPrt92 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintDayTotals("T"));
  expectGolden("drprt92.txt");
  // The last line's balance: deposits 41,000 less shop pay 12,000.
  EXPECT_NE(output().find("29,000"), std::string::npos);
  EXPECT_EQ(output().find("2024.05.02"), output().rfind("2024.05.02"));
}

TEST_F(TotalsPrintsTest, CancellationsPrintTheReasonOnOneLineCutOnACharacter) {
  xb::Table receptions;
  openReceptions(receptions);
  addTrip(receptions, "2024.05.01", "KIM", 0, 0, 0, 0,
          {{"DRD20", "Y"}, {"DRD21", Cp949("고객\r\n요청으로 취소함 다른 차량 이용 예정임")}});
  addTrip(receptions, "2024.05.02", "LEE", 0, 0, 0, 0, {{"DRD20", "Y"}, {"DRD21", "NO SHOW"}});
  ASSERT_TRUE(receptions.setOrder("DRD04"));
  toText();
  TDRPrt94 print(dir.path(), receptions, "DRD");
  EXPECT_TRUE(print.PrintCancelled("T"));
  expectGolden("drprt94.txt");
  const std::string text = output();
  // 30 bytes would end inside "량": the cut keeps 29.
  EXPECT_NE(text.find(Cp949("고객  요청으로 취소함 다른 차 ")), std::string::npos);
  EXPECT_NE(text.find(Cp949("( 2 ) 건")), std::string::npos);
}

// The day and driver totals summed in file order print what the walk row by
// row in the order printed (the table narrowed to all its rows walks so),
// page breaks included, with the scope narrower than the filter; the
// table's order, filter and scope stay, no row set is left behind.
TEST_F(TotalsPrintsTest, TotalsSummedInFileOrderPrintAsTheRowWalk) {
  xb::Table trips;
  openClosedTrips(trips);
  addShuffledMonth(trips);
  XB_ASSERT_OK(trips.setFilter("(DRH04 = \"2024.05\") .and. DRH20=\" \""));
  std::vector<uint32_t> everyRow;
  for (uint32_t r = 1; r <= trips.recCount(); ++r) everyRow.push_back(r);
  struct Case {
    const char* tag;
    const char *top, *bottom;
    int lastLine;
  } cases[] = {
      {"DRH04", "2024.05.02", "2024.05.08", 14},
      {"DRH04", "2024.05.02", "2024.05.08", 15},
      {"DRH04", "2024.05.01", "2024.05.09", 16},
      {"DRH04", "2024.05", "2024.05", 17},
      {"DRH10", "BAE", "SEO", 15},
      {"DRH10", "BAE", "SEO", 16},
      {"DRH10", "A", "Z", 17},
      {"DRH10", "CHO", "OH", 14},
  };
  for (const Case& c : cases) {
    const bool byDay = std::string(c.tag) == "DRH04";
    ASSERT_TRUE(trips.setOrder(c.tag));
    trips.setScope(c.top, c.bottom);
    lastLine(byDay ? "DRPRT#92" : "DRPRT#91", c.lastLine);
    auto printed = [&] {
      toText();
      if (byDay) {
        EXPECT_TRUE(TDRPrt92(dir.path(), trips).PrintDayTotals("T"));
      } else {
        EXPECT_TRUE(TDRPrt91(dir.path(), trips).PrintDriverTotals("T"));
      }
      return output();
    };
    const std::string grouped = printed();
    EXPECT_FALSE(trips.hasRowSet()) << c.tag;
    EXPECT_EQ(trips.orderName(), c.tag);
    EXPECT_TRUE(trips.eof()) << c.tag;
    EXPECT_EQ(trips.filter(), "(DRH04 = \"2024.05\") .and. DRH20=\" \"");
    trips.setRowSet(everyRow);
    const std::string rowByRow = printed();
    trips.clearRowSet();
    EXPECT_EQ(grouped, rowByRow) << c.tag << " " << c.top << " " << c.lastLine;
    EXPECT_NE(grouped.find(byDay ? "2024.05.05" : "CHO"), std::string::npos) << c.tag;
    EXPECT_NE(grouped.find("Page:   2"), std::string::npos) << c.tag << " " << c.lastLine;
    trips.clearScope();
  }
}

}  // namespace
