// The registrations list: its range, its register print title, and the
// print by region with its groups, subtotals and names after a page break.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "CardWindowFixture.h"
#include "common/xModuleText.h"
#include "customers/registers/uDRGuestList.h"
#include "data/tables/CodeTables.h"

using namespace cardtest;

namespace {

// 78 customers in Seongbuk-gu, one in Seocho-gu, one whose postcode the
// directory lacks, in another province.
struct GuestListWindow : PrintingCardWindowTest {
  void SetUp() override {
    PrintingCardWindowTest::SetUp();
    XB_ASSERT_OK(POSTCODETableCreate(dir / "POSTCODE.DBF"));
    addRow(dir / "POSTCODE.DBF",
           {{"ZIPCODE", std::string("136-010")}, {"SIDO", cp("서울")}, {"GUGUN", cp("성북구")}});
    addRow(dir / "POSTCODE.DBF",
           {{"ZIPCODE", std::string("137-100")}, {"SIDO", cp("서울")}, {"GUGUN", cp("서초구")}});
    int number = 0;
    auto customer = [&](const std::string& name, const char* postcode) {
      addRow(tables.drm, {{"SLM05", key(++number)},
                          {"SLM01", name},
                          {"SLM21", std::string(postcode)},
                          {"SLM07", std::string("2024.06.01")}});
    };
    customer("c", "411-010");
    customer("b", "137-100");
    for (int i = 0; i < 78; ++i) customer("a" + PadInt(i, 2, '0'), "136-010");
    std::filesystem::create_directories(dir / "sys");
    std::vector<std::string> layout(22);
    layout[0] = "P.PG";
    layout[3] = "[.TITLE                                     ]";
    layout[6] = ".SIDO .GUGUN        .SLM01";
    layout[8] = "S .SUM_SIDO";
    layout[9] = "==";
    layout[11] = "--";
    layout[12] = "G .SUM_GUGUN";
    layout[15] = "T .SUM_ALL";
    layout[16] = "##";
    layout[18] = "end of page";
    std::ofstream out(dir / "sys" / "DRPRT#04.txt", std::ios::binary);
    for (const std::string& line : layout) out << cp(line.c_str()) << "\r\n";
  }

  // The printed lines that hold more than blanks, trimmed.
  std::vector<std::string> printed() {
    std::vector<std::string> lines;
    std::istringstream in(readFile(dir / "out.txt"));
    for (std::string line; std::getline(in, line);)
      if (const std::string t = TrimStr(RemoveChar(line, '\r')); !t.empty()) lines.push_back(t);
    return lines;
  }
};

TEST_F(GuestListWindow, RegionPrintGroupsNamesAndSubtotals) {
  TFormDRGuestList w(context);
  w.show();
  printAllInto(dir / "out.txt");
  w.PrintByRegion();
  const std::vector<std::string> lines = printed();
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "P  1");
  EXPECT_EQ(lines[1], cp("[  지역별 고객등록현황 ( 범위설정을 하세요 ) ]"));
  EXPECT_EQ(lines[2], cp("서울  성북구        a00"));
  EXPECT_EQ(lines[3], "a01");
  // The first line of the next page names its district and province again.
  const auto page2 = std::find(lines.begin(), lines.end(), "P  2");
  ASSERT_NE(page2, lines.end());
  EXPECT_EQ(*(page2 - 1), "end of page");
  EXPECT_TRUE(page2[2].rfind(cp("서울  성북구        a"), 0) == 0) << page2[2];
  // The groups' ends, and the last page's totals.
  const std::vector<std::string> tail = {"a77",      "--",       "G     78", cp("서초구        b"),
                                         "--",       "G      1", "--",       "S     79",
                                         "==",       "c",        "--",       "G      1",
                                         "S      1", "T     80", "##",       "end of page"};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
  EXPECT_EQ(w.currentRecNo(), 80u);  // the grid is back on its row and order
}

TEST_F(GuestListWindow, RegisterTitleEndsWithTheRangeLabel) {
  std::ofstream(dir / "sys" / "DRPRT#02.txt", std::ios::binary)
      << "\r\n\r\n\r\n[.HEAD                              ]\r\n\r\n\r\n-\r\n.SLM01\r\n\r\n\r\n";
  TFormDRGuestList w(context);
  w.show();
  w.ApplyRange(RangeKind::Month, "2024.06", "");
  printAllInto(dir / "out.txt");
  w.PrintRegister();
  const std::vector<std::string> lines = printed();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], cp("[   고객등록현황 ( 월별: 2024.06 )  ]"));
  EXPECT_EQ(lines.size(), 1u + 80u * 2 - 1);
}

}  // namespace
