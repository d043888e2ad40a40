// The attendance sheet printed into a text file over two pages: the
// weekday header, the separator between drivers, the totals once at the
// end and the footer on every page; and the shipped template's fields.
#include <gtest/gtest.h>

#include <fstream>

#include "AttendanceFixture.h"
#include "PrintFixtures.h"
#include "dispatch/attendance/AttendanceMonth.h"
#include "dispatch/attendance/AttendanceSheet.h"
#include "dispatch/attendance/uDRPrt05.h"
#include "print/ReportTemplate.h"

namespace {

// Prints the attendance sheet into a text file and compares it line by line with the expected
// pages. SetUp opens the April 2026 table, writeTemplate and addDriver supply layout and rows, and
// printed() reads the result back. The template and the queued choice of output file must be in
// place before printing starts. The second test prints nothing and only searches the shipped
// template for its placeholders.
class AttendanceSheetTest : public PrintTest {
 protected:
  xb::Table month;

  void SetUp() override {
    XB_ASSERT_OK(MONTHTemplateCreate(dir.path()));
    XB_ASSERT_OK(DRMONTableOpen(month, "202604", dir.path()));
  }
  void writeTemplate(const std::vector<std::string>& lines) {
    std::filesystem::create_directories(dir / "sys");
    // Binary mode keeps the stream from changing the line ends, so each line ends in exactly
    // "\r\n".
    std::ofstream out(dir / "sys" / "DRPRT#05.txt", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  void addDriver(const char* number, const char* name, const char* day1, const char* day2,
                 const char* in1, const char* out1) {
    // Converted before comparing, so that the marks below are matched in the same encoding in
    // which they are stored.
    const std::string d1 = cp(day1), d2 = cp(day2);
    // The counts follow from the two day marks: 지 and 결 give 1 and 1, a blank adds nothing.
    addRow(month, {{"DRMON01", std::string(number)},
                   {"DRMON02", cp(name)},
                   {"DRMON03", int64_t(d1 == cp("지")) + int64_t(d2 == cp("지"))},
                   {"DRMON04", int64_t(d1 == cp("결")) + int64_t(d2 == cp("결"))},
                   {"D01", d1},
                   {"D02", d2},
                   {"D01S", std::string(in1)},
                   {"D01E", std::string(out1)}});
  }
  std::vector<std::string> printed() {
    const std::string text = readFile(dir / "out.txt");
    std::vector<std::string> lines;
    // Blank lines are kept as empty strings. A last line without "\r\n" is kept too, and a closing
    // "\r\n" adds no extra line.
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }
};

TEST_F(AttendanceSheetTest, TwoPagesWithWeekdaysSeparatorsTotalsOnceAndAFooterEachPage) {
  // Lines count by position from 0: 0 to 6 are the header, 7 the separator, 8 to 10 one driver, 11
  // and 12 the totals, 13 and 14 the page footer. Adding or dropping a line shifts the role of
  // those after it.
  writeTemplate({"page.PG", "date .DATE", "", "[.TITLE                  ]", "",
                 cp("No  Name      .W01.W05.W30.W31"), "======", "  ----",
                 ".SEQ .M02      .D01.D02 .M03 .M04", "  in  .S01  .S02  ", "  out .E01  .E02  ",
                 "======", "total          .SUM03.SUM04", "page           .SUM03.SUM04",
                 "end of page"});
  addDriver("         1", "강기사", "지", "", "08:30", "18:10");
  addDriver("         2", "김철수", "", "결", "09:00", "");
  addDriver("         3", "최기사", "지", "결", "", "");
  month.setOrder("DRMON02");
  ASSERT_TRUE(month.goTop().isOk());
  // Seven header lines and two drivers (3 + 4 lines) fit before the twelve
  // footer lines; the third driver starts the second page.
  ASSERT_TRUE(ini.writeInteger("DRPRT#05", "BOTTOMMARGIN", 90 - 24));
  ui.then(chooseText(dir / "out.txt"));
  TDRPrt05 sheet(month, dir.path());
  sheet.FirstWeekday = attendance::weekdayOf(QDate(2026, 4, 1));  // a Wednesday
  // With 30 days .W31 stays blank. Counting from Wednesday the 1st, .W05 is 일 and .W30 is 목.
  sheet.DaysInMonth = 30;
  sheet.Today = QDate(2026, 4, 30);
  sheet.PrintAttendanceSheet(QStringLiteral("근태 ( 2026년 04월 )"));

  // These lines are the same on both pages; the page number line above them differs and is added
  // separately.
  const std::vector<std::string> header = {"date 2026.04.30 ",
                                           "",
                                           cp("[   근태 ( 2026년 04월 ) ]"),
                                           "",
                                           cp("No  Name      수  일  목       "),
                                           "======"};
  std::vector<std::string> expected = {"page1   "};
  expected.insert(expected.end(), header.begin(), header.end());
  // The counts fill their narrow slots: the template's next slot moves one
  // column on rather than touching them.
  for (const char* line :
       {"   1 강기사    지           1     0 ", "  in  08:30       ", "  out 18:10       ", "  ----",
        "   2 김철수        결       0     1 ", "  in  09:00       ", "  out             ",
        "page               1     1  ", "end of page", "page2   "})
    expected.push_back(cp(line));
  // The second page repeats the header, but no separator comes before its first driver, as "
  // ----" stands only between two drivers on a page.
  expected.insert(expected.end(), header.begin(), header.end());
  // The footer sums run on across pages. 최기사 alone has 1 and 1, yet the second page shows 2 and 2,
  // because the first page's 1 and 1 are included. The "======" and total lines come only here,
  // after the last driver.
  for (const char* line :
       {"   3 최기사    지  결       1     1 ", "  in              ", "  out             ",
        "======", "total              2     2  ", "page               2     2  ", "end of page"})
    expected.push_back(cp(line));
  EXPECT_EQ(printed(), expected);
}

TEST_F(AttendanceSheetTest, TheShippedTemplateHoldsEveryFieldOfTheSheet) {
  std::filesystem::create_directories(dir / "sys");
  std::filesystem::copy_file(std::filesystem::path(DISPATCH_TEMPLATE_DIR) / "DRPRT#05.txt",
                             dir / "sys" / "DRPRT#05.txt");
  std::vector<std::string> layout;
  // ASSERT ends the test if loading fails, before joined() indexes into the missing lines.
  ASSERT_TRUE(LoadTemplate(dir.path(), "DRPRT#05.txt", layout, attendance::kSheetTemplateLast));
  // Both ends are included. Searching a range rather than the whole template means a placeholder
  // in the wrong block counts as missing.
  auto joined = [&](int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += layout[size_t(i)] + "\n";
    return text;
  };
  // The sums are wanted twice, in the totals (11 to 12) and in the page footer (13 to 14), so one
  // block can't stand in for the other.
  std::vector<std::pair<std::string, std::string>> wanted = {
      {joined(0, 6), ".TITLE"},   {joined(0, 6), ".DATE"},    {joined(0, 6), ".PG"},
      {joined(8, 8), ".SEQ"},     {joined(8, 8), ".M01"},     {joined(8, 8), ".M02"},
      {joined(8, 8), ".M03"},     {joined(8, 8), ".M04"},     {joined(11, 12), ".SUM03"},
      {joined(11, 12), ".SUM04"}, {joined(13, 14), ".SUM03"}, {joined(13, 14), ".SUM04"}};
  // Asks for 31 days, so the weekday slots of the longest month are covered; only the placeholder
  // names are used.
  for (const TemplateValue& v : attendance::weekdayValues(1, 31))
    wanted.push_back({joined(0, 6), v.first});
  for (int day = 1; day <= 31; ++day) {
    // Day numbers have two digits: day 7 needs .D07, .S07 and .E07.
    const std::string dd = (day < 10 ? "0" : "") + std::to_string(day);
    wanted.push_back({joined(8, 8), ".D" + dd});
    wanted.push_back({joined(9, 10), ".S" + dd});
    wanted.push_back({joined(9, 10), ".E" + dd});
  }
  for (const auto& [text, placeholder] : wanted)
    EXPECT_NE(text.find(placeholder), std::string::npos) << placeholder;
}

}  // namespace
