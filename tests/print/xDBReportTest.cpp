// The banded report driver over a fixture table: text, preview and printer
// output, page breaks, copies, ranges, cancel and the repeated dialog.
#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "ReportTableFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"
#include "print/xPrtStat.h"

namespace {

// A print class as the reports write them: template lines filled per band.
struct PeopleReport {
  TxDBReport driver;
  std::vector<std::string> lines;
  // Counts the records of the current copy and is also the footer's number. It runs on over page
  // breaks: a second page that ends with the tenth record says 10.
  int seq = 0;
  int page = 0;
  int begins = 0;
  // Optional; called once the record's line is printed, which lets a test act in the middle of a
  // run.
  std::function<void(int seq)> afterRecord;

  // The callbacks hold this and the table by reference, so the report must not be copied or moved
  // and the table must outlive it. The template file has to be in the data folder by now; its name
  // is matched without case.
  PeopleReport(xb::Table& table, const std::filesystem::path& dataFolder) {
    EXPECT_TRUE(LoadTemplate(dataFolder, "test#01.txt", lines, 3));
    driver.DataFolder = dataFolder;
    driver.Title = QStringLiteral("명단");
    driver.FormId = "TEST#01";
    // Two lines are reserved although the footer prints one.
    driver.FooterLines = 2;
    driver.Table = &table;
    // Runs at the start of each copy, so every copy numbers its pages and records from 1.
    driver.OnReportBegin = [this] {
      ++begins;
      seq = 0;
      page = 0;
    };
    driver.OnPageHeader = [this] {
      ++page;
      print(FillTemplateLine(lines[1], {{".PG", PadInt(page, 3, ' ')}}));
    };
    driver.OnRecord = [this, &table] {
      ++seq;
      print(FillTemplateLine(lines[2], {{".NAME", table.getTrimmed("NAME")},
                                        {".AMT", PadInt(table.getInt("AMT"), 6, ' ')}}));
      if (afterRecord) afterRecord(seq);
    };
    driver.OnPageFooter = [this] {
      print(FillTemplateLine(lines[3], {{".CNT", PadInt(seq, 4, ' ')}}));
    };
  }
  // The bands give no row numbers: each line goes one row below the last, and page breaks depend
  // on the same CurrentLine.
  void print(const std::string& line) {
    driver.PrtOn->PrintLine(driver.PrtOn->CurrentLine + 1, 1, line);
  }
};

using Page = std::vector<std::string>;

class TxDBReportTest : public PrintTest {
 protected:
  xb::Table table;

  void SetUp() override {
    writeFile(dir / "sys/TEST#01.TXT",
              "TITLE\r\nNAME      AMT   PG.PG\r\n.NAME     |.AMT    |\r\nEND .CNT\r\n");
  }
  void people() {
    MakePeopleTable(dir / "PEOPLE.DBF", {{"KIM", 1500}, {Cp949("이영희"), 20}, {"PARK", 300}},
                    &table);
  }
  // A value reaching the end of its line lengthens the line by one blank.
  static std::string header(int page) { return "NAME      AMT   PG" + PadInt(page, 3, ' ') + " "; }
  static std::string footer(int count) { return "END " + PadInt(count, 4, ' ') + " "; }
  // Takes zero-based indexes into the people of people(). The name slot is 10 bytes wide, so the
  // six bytes of the Hangul name get 4 blanks. The amount slot is 8 wide: 1500 is padded to 6 on
  // the left, and the 2 columns left over stay blank.
  Page rows(std::initializer_list<int> which) {
    const Page all = {"KIM       |  1500  |", Cp949("이영희") + "    |    20  |",
                      "PARK      |   300  |"};
    Page out;
    for (int i : which) out.push_back(all[i]);
    return out;
  }
  static Page concat(std::initializer_list<Page> parts) {
    Page out;
    for (const Page& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

TEST_F(TxDBReportTest, TextFileHoldsTheReportLineByLine) {
  people();
  ui.then(chooseText(dir / "people.txt"));
  PeopleReport report(table, dir.path());
  report.driver.Execute();
  std::string expected;
  for (const std::string& line : concat({{header(1)}, rows({0, 1, 2}), {footer(3)}})) {
    expected += line + "\r\n";
  }
  EXPECT_EQ(readFile(dir / "people.txt"), expected);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(
      boxes.texts()[0].startsWith(QStringLiteral("보고서가 텍스트 화일로 생성되었습니다.")));
  EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("people.txt")));
  // The output object is there only while Execute runs; code outside the callbacks must not use
  // PrtOn.
  EXPECT_EQ(report.driver.PrtOn, nullptr);
}

TEST_F(TxDBReportTest, PageBreaksLeaveRoomForTheFooter) {
  std::vector<std::pair<std::string, int>> many;
  for (int i = 1; i <= 10; ++i) many.push_back({"P" + std::to_string(i), i});
  MakePeopleTable(dir / "MANY.DBF", many, &table);
  ASSERT_TRUE(ini.writeInteger("TEST#01", "BOTTOMMARGIN", 80));  // LastLine 10
  ui.then(choosePreview());
  PeopleReport report(table, dir.path());
  report.driver.Execute();
  ASSERT_EQ(ui.previews().size(), 1u);
  const auto& preview = ui.previews()[0];
  ASSERT_EQ(preview.pages, 2);
  // Header in row 1; a record starts while CurrentLine <= 10 - 2.
  ASSERT_EQ(preview.lines[0].size(), 10u);
  // Records start at CurrentLine 1 to 8 and fill rows 2 to 9. At 9 the limit of 8 is passed, so
  // the footer takes row 10 and P9 opens the next page.
  EXPECT_EQ(preview.lines[0].front(), header(1));
  EXPECT_EQ(preview.lines[0].back(), footer(8));
  EXPECT_EQ(preview.lines[1],
            (Page{header(2), "P9        |     9  |", "P10       |    10  |", footer(10)}));
}

// The report that runs over several tables in turn: each next table from its
// first record, an empty one skipped, no footer when the last one ends.
TEST_F(TxDBReportTest, NextSourceContinuesTheCopyUntilItSaysNoMore) {
  const std::vector<std::filesystem::path> sources = {dir / "M1.DBF", dir / "M2.DBF",
                                                      dir / "M3.DBF"};
  // Built from last to first, so that the shared table object is left open on M1, where the run
  // starts. It is closed in between because each call opens another file with it.
  MakePeopleTable(sources[2], {{"LEE", 7}, {"PARK", 300}}, &table);
  table.close();
  MakePeopleTable(sources[1], {}, &table);
  table.close();
  MakePeopleTable(sources[0], {{"KIM", 1500}}, &table);
  ui.then(chooseText(dir / "months.txt"));
  PeopleReport report(table, dir.path());
  // Source 0 is already open, so the first call moves on to source 1. At 3 the callback returns
  // false and the report ends.
  size_t next = 1;
  report.driver.NextSource = [&] {
    if (next == sources.size()) return false;
    table.close();
    EXPECT_TRUE(table.open(sources[next++]).isOk());
    return true;
  };
  report.driver.Execute();
  EXPECT_EQ(next, sources.size());
  // Changing the table breaks no page: one header stands over the records of both filled tables.
  EXPECT_EQ(readFile(dir / "months.txt"), header(1) + "\r\n" + "KIM       |  1500  |\r\n" +
                                              "LEE       |     7  |\r\n" +
                                              "PARK      |   300  |\r\n");
}

TEST(PageBreakRuleTest, FooterLinesReserveTheBottom) {
  EXPECT_FALSE(NeedsPageBreak(48, 60, 12));
  EXPECT_TRUE(NeedsPageBreak(49, 60, 12));
  EXPECT_FALSE(NeedsPageBreak(0, 60, 0));
  EXPECT_TRUE(NeedsPageBreak(61, 60, 0));
}

TEST_F(TxDBReportTest, CopiesFromTheCurrentRecordStartOnNewPages) {
  people();
  ASSERT_TRUE(table.skip().isOk());  // on record 2
  ASSERT_TRUE(ini.writeInteger("TEST#01", "DUPEPAGE", 2));
  ASSERT_TRUE(ini.writeString("TEST#01", "TARGETMODE", Cp949("현재이하")));
  ui.then(choosePreview());
  PeopleReport report(table, dir.path());
  report.driver.RangeChoice = true;
  report.driver.Execute();
  ASSERT_EQ(ui.previews().size(), 1u);
  const auto& preview = ui.previews()[0];
  EXPECT_EQ(preview.pages, 2);
  // The second copy goes back to record 2, where the table stood at the start, not to the first
  // record. The footer counts printed records, so it says 2 although the last one is record 3.
  Page copy = concat({{header(1)}, rows({1, 2}), {footer(2)}});
  EXPECT_EQ(preview.lines, (std::vector<Page>{copy, copy}));
  EXPECT_EQ(report.begins, 2);
}

TEST_F(TxDBReportTest, EmptyTablePrintsHeaderAndFooterOfEachCopy) {
  MakePeopleTable(dir / "EMPTY.DBF", {}, &table);
  ASSERT_TRUE(ini.writeInteger("TEST#01", "DUPEPAGE", 2));
  ui.then(choosePreview());
  PeopleReport report(table, dir.path());
  report.driver.Execute();
  ASSERT_EQ(ui.previews().size(), 1u);
  // Even without records each copy gets its own page, with a count of 0 in the footer.
  Page copy = {header(1), footer(0)};
  EXPECT_EQ(ui.previews()[0].lines, (std::vector<Page>{copy, copy}));
}

TEST_F(TxDBReportTest, CancelStopsAfterTheCurrentRecordAndNoCopyFollows) {
  people();
  ASSERT_TRUE(ini.writeInteger("TEST#01", "DUPEPAGE", 3));
  ui.then(choosePreview());
  PeopleReport report(table, dir.path());
  // Cancel is pressed from inside the record callback, after the second line is out. That line
  // stays, PARK and the footer are not printed, and the other two copies never start.
  report.afterRecord = [&report](int seq) {
    if (seq == 2) report.driver.PrtStat->BitBtnCancelClick();
  };
  report.driver.Execute();
  ASSERT_EQ(ui.previews().size(), 1u);
  EXPECT_EQ(ui.previews()[0].lines, (std::vector<Page>{concat({{header(1)}, rows({0, 1})})}));
}

TEST_F(TxDBReportTest, RepeatedDialogComesBackUntilCancelled) {
  people();
  ASSERT_TRUE(ini.writeString("TEST#01", "LOOPMENU", "Y"));
  ui.then(chooseText({}));  // save dialog cancelled: the dialog again
  ui.then(choosePreview());
  PeopleReport report(table, dir.path());
  report.driver.Execute();  // then Esc
  // Three dialogs: the text choice whose save was cancelled, the preview, and the one that Esc
  // closes. A finished preview brings the dialog back just as a cancelled save does.
  EXPECT_EQ(ui.dialogsShown(), 3);
  EXPECT_EQ(ui.previews().size(), 1u);
}

TEST_F(TxDBReportTest, PrinterOutputPlacesEveryLineOnItsRow) {
  people();
  PrinterCatalogOverride pdf(std::make_unique<PdfPrinterCatalog>(dir / "people.pdf"));
  ui.then(choosePrinter());
  PeopleReport report(table, dir.path());
  int top = 0, left = 0, maxLines = 0, maxChars = 0, height = 0, width = 0;
  // The page measures are copied during the run, because PrtOn is null after Execute. This
  // replaces the report's own OnReportBegin; seq and page then rely on their initial 0, which is
  // enough for a single copy.
  report.driver.OnReportBegin = [&] {
    const TxPrtOn& s = *report.driver.PrtOn;
    top = s.TopMargin, left = s.LeftMargin, maxLines = s.MaxLines, maxChars = s.MaxChars;
    height = s.PageHeight, width = s.PageWidth;
  };
  report.driver.Execute();
  PageGrid grid{top, left, maxLines, maxChars, height, width};
  std::vector<PdfWord> words = ReadPdfWords(dir / "people.pdf");
  std::vector<PdfWord> firstWords;
  for (const PdfWord& w : words) {
    // Keeps the words that begin at column 1, one for each printed line. The tolerance of 1.5
    // points absorbs rounding between pixels and points.
    if (std::abs(w.x - PixelsToPoints(grid.x(1))) < 1.5) firstWords.push_back(w);
  }
  const QStringList expected = {"NAME", "KIM", QStringLiteral("이영희"), "PARK", "END"};
  ASSERT_EQ(firstWords.size(), static_cast<size_t>(expected.size()));
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(firstWords[i].text, expected[i]);
    EXPECT_EQ(firstWords[i].page, 1);
    // Grid rows count from 1, so the word at index 0 is expected on row 1.
    EXPECT_NEAR(firstWords[i].y, PixelsToPoints(grid.y(i + 1)), 2.0) << i;
  }
}

}  // namespace
