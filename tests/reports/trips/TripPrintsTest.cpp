// The grouped period prints (80, 81/90, 93, 95) as text on the shipped
// templates: groups split by a page, subtotals by the dialogs' switches,
// skipped unpaid rows, referrer names once per group, sums past 2^31.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "data/tables/CustomerTables.h"
#include "reports/periods/MemoryRows.h"
#include "reports/trips/uDRPrt80.h"
#include "reports/trips/uDRPrt81.h"
#include "reports/trips/uDRPrt93.h"
#include "reports/trips/uDRPrt95.h"

namespace {

// Prints trips and receptions through the grouped reports and checks the text against golden files
// or single strings. Apart from the one for the missing template, the tests add rows, set the
// order that the print groups by, call toText() and read the result back. Where a page has to
// break inside a group, lastLine() first shortens the template's page. Amounts and row counts are
// chosen to place that break and to make the expected sums recognisable, so changing a row usually
// means changing a golden file too.
class TripPrintsTest : public ReportPrintTest {};

// Lines of the output that hold `needle`.
int countLines(const std::string& text, const std::string& needle) {
  int n = 0;
  // Counts finds that do not overlap, so two on one line count as two. The needle must not be
  // empty: the position would never move on and the loop would not end.
  for (size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size()) ++n;
  return n;
}

TEST_F(TripPrintsTest, SalesByDayBreaksAPageInsideADateAndShowsCancelledTrips) {
  xb::Table trips;
  openClosedTrips(trips);
  for (int i = 0; i < 6; ++i)
    addTrip(trips, "2024.05.01", "KIM", 10000 + i, 1000, 5000, 2000,
            {{"DRH02", Cp949("손님") + std::to_string(i)},
             {"DRH12", "010-1234-000" + std::to_string(i)}});
  // The cancelled trip carries a phone number found nowhere else, so the checks below can tell
  // that its line shows the cancel mark and not the number.
  addTrip(trips, "2024.05.02", "LEE", 20000, 0, 0, 0,
          {{"DRH02", Cp949("취소손님")}, {"DRH12", "010-9999-9999"}, {"DRH20", "Y"}});
  ASSERT_TRUE(trips.setOrder("DRH04"));
  lastLine("DRPRT#80", 18);
  toText();
  TDRPrt80 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintSalesByDay(Cp949("기간별 운행(마감) 현황 ( 월별: 2024.05 )")));
  expectGolden("drprt80.txt");
  const std::string text = output();
  EXPECT_NE(text.find(Cp949("<취소>")), std::string::npos);
  EXPECT_EQ(text.find("010-9999-9999"), std::string::npos);
  // Rows in date order are walked on the cursor; read into memory (as a
  // customer class makes the print do) they print the same page for page.
  bool scattered = true;
  // The flag starts as the opposite of the expected answer, so a call that left it unset would
  // fail the check.
  XB_ASSERT_OK(reports::MemoryRows::scattered(trips, &scattered));
  EXPECT_FALSE(scattered);
  // Accepts every row, so it changes no printed line; its presence alone sends the print through
  // memory, and the same golden file must fit.
  print.Keep = [](const ReportRows&, bool* keep) {
    *keep = true;
    return xb::Status::ok();
  };
  EXPECT_TRUE(print.PrintSalesByDay(Cp949("기간별 운행(마감) 현황 ( 월별: 2024.05 )")));
  expectGolden("drprt80.txt");
}

// A month as the dialog selects it (filter, order by date, scope) over rows
// that test every column: deleted rows and rows of the months around it
// left out, several rows of one date lying apart in the file (they print in
// file order), amounts and Hangul texts as wide as their fields, a
// cancelled trip, free rides, page breaks inside a date.
TEST_F(TripPrintsTest, SalesByDayOverAMonthKeepsItsLinesWithRowsAtTheirEdges) {
  xb::Table trips;
  openClosedTrips(trips);
  const std::string wideName = Cp949("가나다라마");                  // DRH02, 10 bytes
  const std::string wideShop = Cp949("가나다라마바사아자차카타");    // DRH13, 24 bytes
  const std::string wideMemo = Cp949("가나다라마바사아자차카타파");  // DRH03, 26 bytes
  const std::string widePlace = Cp949("서울시강남구");               // DRH06/08, 12 bytes
  // Used four times over for the forty rows. Entries 1 and 4 fall just outside May, and 2024.05.03
  // comes at 0, 3 and 7, so its rows lie apart in the file.
  const char* dates[] = {"2024.05.03", "2024.04.30", "2024.05.01", "2024.05.03", "2024.06.01",
                         "2024.05.02", "2024.05.01", "2024.05.03", "2024.05.31", "2024.05.01"};
  for (int i = 0; i < 40; ++i) {
    const bool wide = i % 3 == 0;
    // Every third row fills its fields. The negative amount has one digit less because the sign
    // takes a place: -999999 is as long as 9999999.
    addTrip(trips, dates[i % 10], wide ? Cp949("홍길동이야") : "DRV" + std::to_string(i % 4),
            wide ? 9'999'999 : 1000 * i, wide ? 9'999'999 : i, wide ? -999'999 : 500 * i,
            wide ? 9'999'999 : 10 * i,
            {{"DRH02", wide ? wideName : "C" + std::to_string(i)},
             {"DRH03", wide ? wideMemo : "MEMO"},
             {"DRH06", wide ? widePlace : "FROM"},
             {"DRH08", wide ? widePlace : "TO"},
             {"DRH12", "010-0000-" + std::to_string(1000 + i)},
             {"DRH13", wide ? wideShop : "SHOP"},
             {"DRH15", "12:" + std::to_string(10 + i)},
             {"DRH16", "0000" + std::to_string(i)},
             {"DRH20", i % 7 == 5 ? "Y" : " "},
             {"DRH41", i % 5 == 1 ? "Y" : ""}});
    // Deletes the row just added, under a lock, for i = 4, 13, 22 and 31. Two of these, 13 and 22,
    // are dated in May, so the print would show them if it did not skip deleted rows.
    if (i % 9 == 4) {
      XB_ASSERT_OK(trips.lock());
      XB_ASSERT_OK(trips.deleteRecord());
      XB_ASSERT_OK(trips.unlock());
    }
  }
  // Filter and scope both compare the start of the date: 2024.05 takes in 2024.05.31 but not
  // 2024.06.01.
  XB_ASSERT_OK(trips.setFilter("DRH04 = \"2024.05\""));
  ASSERT_TRUE(trips.setOrder("DRH04"));
  trips.setScope("2024.05", "2024.05");
  lastLine("DRPRT#80", 18);
  toText();
  TDRPrt80 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintSalesByDay(Cp949("기간별 운행(마감) 현황 ( 월별: 2024.05 )")));
  expectGolden("drprt80-month.txt");
  // The golden lines are the cursor's walk; this month's rows lie apart in
  // the file, so the print above read them into memory.
  bool scattered = false;
  XB_ASSERT_OK(reports::MemoryRows::scattered(trips, &scattered));
  EXPECT_TRUE(scattered);
}

TEST_F(TripPrintsTest, SalesByDayForOneShopPrintsNoDateSubtotals) {
  xb::Table trips;
  openClosedTrips(trips);
  addTrip(trips, "2024.05.01", "KIM", 10000);
  addTrip(trips, "2024.05.02", "KIM", 20000);
  ASSERT_TRUE(trips.setOrder("DRH04"));
  toText();
  TDRPrt80 print(dir.path(), trips);
  print.SubtotalsAtEnd = false;
  // With both switches set this way two dates print without any subtotal, and the grand total,
  // 10,000 + 20,000, remains.
  print.NoGroupSubtotals = true;
  EXPECT_TRUE(print.PrintSalesByDay("T"));
  const std::string text = output();
  EXPECT_EQ(countLines(text, Cp949("소  계")), 0);
  EXPECT_EQ(countLines(text, Cp949("합  계")), 1);
  EXPECT_NE(text.find("30,000"), std::string::npos);
}

TEST_F(TripPrintsTest, SumsPastTwoToTheThirtyFirstPrintWhole) {
  xb::Table trips;
  openClosedTrips(trips);
  // 300 times 9,999,999 is 2,999,999,700, above the 2,147,483,647 that a signed 32-bit sum can
  // hold, though each single amount fits.
  for (int i = 0; i < 300; ++i) addTrip(trips, "2024.05.01", "KIM", 9'999'999);
  ASSERT_TRUE(trips.setOrder("DRH04"));
  toText();
  TDRPrt80 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintSalesByDay("T"));
  EXPECT_NE(output().find("2,999,999,700"), std::string::npos);
}

TEST_F(TripPrintsTest, ReceptionsByDriverCountFreeRidesAndSplitAPage) {
  xb::Table receptions;
  openReceptions(receptions);
  // Groups of three, two and one row. The odd rows are free rides, which gives each driver exactly
  // one.
  const char* drivers[] = {"KIM", "KIM", "KIM", "LEE", "LEE", "PARK"};
  for (int i = 0; i < 6; ++i)
    addTrip(receptions, "2024.05.0" + std::to_string(i + 1), drivers[i], 10000, 500 * i, 3000, 1000,
            {{"DRD06", Cp949("시청앞")},
             {"DRM01", Cp949("정문")},
             {"DRD08", Cp949("서울역 광장 북쪽 출구")},
             {"DRD41", i % 2 ? "Y" : ""}});
  ASSERT_TRUE(receptions.setOrder("DRD10"));
  lastLine("DRPRT#81", 18);
  toText();
  TDRPrt81 print(dir.path(), receptions);
  EXPECT_TRUE(print.PrintReceptionsByDriver(Cp949("기간별 운행현황 ( 월별: 2024.05 )")));
  expectGolden("drprt81.txt");
}

TEST_F(TripPrintsTest, SalesByDriverAddsDepositAndShopPay) {
  xb::Table trips;
  openClosedTrips(trips);
  addTrip(trips, "2024.05.01", "KIM", 10000, 0, 3000, 1000);
  addTrip(trips, "2024.05.01", "LEE", 10000, 0, 4000, 2000);
  ASSERT_TRUE(trips.setOrder("DRH10"));
  toText();
  TDRPrt90 print(dir.path(), trips);
  EXPECT_TRUE(print.PrintSalesByDriver("T"));
  // 3,000 + 1,000 for KIM and 4,000 + 2,000 for LEE: neither driver reaches 10,000 alone, so the
  // text found is the total over both.
  EXPECT_NE(output().find(Cp949("입금+지급 10,000")), std::string::npos);
}

TEST_F(TripPrintsTest, UnpaidSkipsRowsWithADepositDateWithoutCountingThem) {
  xb::Table trips;
  openClosedTrips(trips);
  addTrip(trips, "2024.05.01", "KIM", 10000, 0, 3000);
  // The row with a deposit date lies between two unpaid ones and has amounts of its own. The
  // search for 99,000 shows that its line is missing; the golden file shows that it is in no count
  // or sum.
  addTrip(trips, "2024.05.02", "KIM", 99000, 0, 9000, 0, {{"DRH16", "2024.05.03"}});
  addTrip(trips, "2024.05.03", "LEE", 20000, 0, 4000);
  ASSERT_TRUE(trips.setOrder("DRH10"));
  toText();
  TDRPrt93 print(dir.path(), trips, "DRH");
  EXPECT_TRUE(print.PrintUnpaid("T"));
  expectGolden("drprt93.txt");
  EXPECT_EQ(output().find("99,000"), std::string::npos);
}

TEST_F(TripPrintsTest, ReferrerUseNamesTheReferrerOncePerGroup) {
  xb::Table trips, statistics;
  openClosedTrips(trips);
  XB_ASSERT_OK(DRSTableCreate(dir / "DRS.DBF"));
  XB_ASSERT_OK(DRSTableOpen(statistics, dir.path()));
  addRow(statistics, {{"SLM05", std::string("0000000012")}, {"SLM01", Cp949("추천인")}});
  addTrip(trips, "2024.05.01", "KIM", 10000, 0, 0, 0, {{"DRH40", "0000000012"}});
  addTrip(trips, "2024.05.02", "KIM", 10000, 0, 0, 0, {{"DRH40", "0000000012"}});
  // This number has no row in the statistics table, so the group has to print with its number and
  // without a name.
  addTrip(trips, "2024.05.03", "LEE", 10000, 0, 0, 0, {{"DRH40", "0000000099"}});
  ASSERT_TRUE(trips.setOrder("DRH40"));
  // The referrer is looked up by number, so the statistics table stands in the order of SLM05, the
  // field that matches the trips' DRH40.
  ASSERT_TRUE(statistics.setOrder("SLM05"));
  toText();
  TDRPrt95 print(dir.path(), trips, statistics);
  EXPECT_TRUE(print.PrintReferrerUse("T"));
  const std::string text = output();
  // Two trips share referrer 12, yet the name appears on the first alone; a name on each row would
  // give 3.
  EXPECT_EQ(countLines(text, Cp949("추천인 ")), 2);  // the caption and the first row
  EXPECT_EQ(countLines(text, "0000000099"), 1);
  expectGolden("drprt95.txt");
}

TEST_F(TripPrintsTest, ReferrerNumberPrintsTrimmed) {
  xb::Table trips, statistics;
  openClosedTrips(trips);
  XB_ASSERT_OK(DRSTableCreate(dir / "DRS.DBF"));
  XB_ASSERT_OK(DRSTableOpen(statistics, dir.path()));
  addTrip(trips, "2024.05.01", "KIM", 10000, 0, 0, 0, {{"DRH40", "         9"}});
  ASSERT_TRUE(trips.setOrder("DRH40"));
  ASSERT_TRUE(statistics.setOrder("SLM05"));
  toText();
  TDRPrt95 print(dir.path(), trips, statistics);
  EXPECT_TRUE(print.PrintReferrerUse("T"));
  const std::string text = output();
  EXPECT_EQ(text.find("         9"), std::string::npos);
  // The number starts the line and blanks follow it: the padding moves from the left to the right.
  EXPECT_NE(text.find("\n9          "), std::string::npos) << text;
}

TEST_F(TripPrintsTest, AMissingTemplatePrintsNothing) {
  // Removes the template from the test's own folder. The print must then return false, open no
  // dialog and show one message naming the file.
  std::filesystem::remove(dir / "sys/DRPRT#80.txt");
  xb::Table trips;
  openClosedTrips(trips);
  TDRPrt80 print(dir.path(), trips);
  EXPECT_FALSE(print.PrintSalesByDay("T"));
  EXPECT_EQ(ui.dialogsShown(), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("DRPRT#80.txt")));
}

}  // namespace
