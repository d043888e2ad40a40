// The one-line-per-group prints (91 drivers side by side, 92 days with the
// running balance) and the cancellation list (94) as text.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "reports/uDRPrt91.h"
#include "reports/uDRPrt92.h"
#include "reports/uDRPrt94.h"

namespace {

// Fills small trip or reception tables, runs one of three prints over them and checks the text
// that comes out. The fixture supplies the tables, the page length and the output. Each test picks
// text output before it builds the print on the filled table, and reads the result only after the
// print call has returned. Three tests compare the whole text with a golden file; the one with no
// trips looks only for markers.
class TotalsPrintsTest : public ReportPrintTest {};

TEST_F(TotalsPrintsTest, DriverTotalsPairFiveDriversAcrossAPageBreak) {
  xb::Table trips;
  openClosedTrips(trips);
  const char* drivers[] = {"AHN", "BAE", "CHO", "DO", "EOM"};
  // Driver d gets d + 1 trips, so AHN has 1 and EOM 5, 15 in all; different totals make a line
  // under the wrong driver show.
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
  // Deposits: 12 x 3,000 + 3 x 1,000 + 2,000; shop pay comes from the first day alone, 12 x 1,000.
  expectGolden("drprt92.txt");
  // The last line's balance: deposits 41,000 less shop pay 12,000.
  EXPECT_NE(output().find("29,000"), std::string::npos);
  // First and last hit coincide, so the split day's date is not printed again after the break.
  EXPECT_EQ(output().find("2024.05.02"), output().rfind("2024.05.02"));
}

TEST_F(TotalsPrintsTest, CancellationsPrintTheReasonOnOneLineCutOnACharacter) {
  xb::Table receptions;
  openReceptions(receptions);
  // The line break inside the reason must come out as two spaces, one for each of its bytes.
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

}  // namespace
