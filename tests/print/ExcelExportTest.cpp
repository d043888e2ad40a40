// Writing a table to an Excel file, read back cell by cell.
#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "ReportTableFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "XlsxCells.h"
#include "platform/CodePage.h"
#include "print/ExcelExport.h"

namespace {

// Checks the Excel export by writing a small table to out.xlsx in a temporary folder and reading
// the file back as a map from cell reference to text and a number flag. SetUp opens a table of
// three records, placed at the first, and the columns carry their headings as Cp949 bytes, while
// the cells read back are compared as Unicode. Sheet row 1 is the heading, so without a filter
// record n lands in row n + 1.
class ExcelExportTest : public ::testing::Test {
 protected:
  TempDir dir;
  xb::Table table;
  std::vector<ExportColumn> columns = {
      {"NAME", Cp949("이름")}, {"AMT", Cp949("금액")}, {"NOTE", Cp949("메모")}};

  void SetUp() override {
    MakePeopleTable(dir / "PEOPLE.DBF", {{"KIM", 1500}, {Cp949("이영희"), 20}, {"PARK", 0}},
                    &table);
  }
};

TEST_F(ExcelExportTest, HeadingThenOneRowPerRecord) {
  // Moves to record 2 first, so that the export, which walks the whole table, has a position other
  // than the start to restore.
  ASSERT_TRUE(table.skip().isOk());
  int calls = 0;
  QString error;
  ASSERT_TRUE(WriteExcelFile(
      table, columns, dir / "out.xlsx", false,
      [&](uint32_t, uint32_t rows) {
        ++calls;
        // Three records and the heading make 4 rows, whereas the callback runs 3 times, once for a
        // record.
        EXPECT_EQ(rows, 4u);
      },
      &error))
      << error.toStdString();
  EXPECT_EQ(table.recNo(), 2u);  // back where it was
  EXPECT_EQ(calls, 3);
  std::map<std::string, XlsxCell> cells = ReadXlsxCells(dir / "out.xlsx");
  struct Expect {
    const char* ref;
    QString text;
    bool number;
  };
  for (const Expect& e :
       {Expect{"A1", QStringLiteral("이름"), false}, Expect{"B1", QStringLiteral("금액"), false},
        Expect{"C1", QStringLiteral("메모"), false},
        Expect{"A2", QStringLiteral("KIM"), false},
        Expect{"B2", QStringLiteral("1500"), true}, Expect{"C2", QStringLiteral("memo KIM"), false},
        Expect{"A3", QStringLiteral("이영희"), false},
        Expect{"B4", QStringLiteral("0"), true}}) {
    // The map's operator[] adds a missing key, so presence is checked first; an added key would
    // also upset the count of 12, 3 columns by 4 rows.
    ASSERT_TRUE(cells.count(e.ref)) << e.ref;
    EXPECT_EQ(cells[e.ref].text, e.text) << e.ref;
    EXPECT_EQ(cells[e.ref].number, e.number) << e.ref;
  }
  EXPECT_EQ(cells.size(), 12u);
}

TEST_F(ExcelExportTest, AllTextAndFilterHonoured) {
  // Of the amounts 1500, 20 and 0 just the first passes, so the sheet holds the heading in A1 and
  // one value in A2. The fourth argument of the export, true, makes that amount a text cell.
  ASSERT_TRUE(table.setFilter("AMT > 100").isOk());
  uint32_t count = 0;
  ASSERT_TRUE(CountExportRecords(table, &count).isOk());
  EXPECT_EQ(count, 1u);
  QString error;
  ASSERT_TRUE(WriteExcelFile(table, {columns[1]}, dir / "out.xlsx", true, {}, &error));
  std::map<std::string, XlsxCell> cells = ReadXlsxCells(dir / "out.xlsx");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells["A2"].text, QStringLiteral("1500"));
  EXPECT_FALSE(cells["A2"].number);
}

// Text cells lose the blanks the fields pad them with, on either side, and
// a value of blanks leaves the cell empty; numbers, also beyond 32 bits,
// stay numbers; a text of digits stays text.
TEST_F(ExcelExportTest, TextCellsAreTrimmedAndNumbersStayNumbers) {
  xb::Table shops;
  XB_ASSERT_OK(xb::createTable(dir / "SHOPS.DBF",
                               {{"NAME", 'C', 30, 0}, {"TEL", 'C', 14, 0}, {"AMT", 'N', 14, 0}},
                               5));
  XB_ASSERT_OK(shops.open(dir / "SHOPS.DBF"));
  addRow(shops, {{"NAME", Cp949("한빛식당")}, {"TEL", "010-1234-5678"}, {"AMT", 12345678901}});
  addRow(shops, {{"NAME", "  " + Cp949("가온")}, {"TEL", "0212345678"}, {"AMT", -7}});
  // AMT is not set here and its cell stays empty too: 3 headings and 2 full rows of 3 give the 9
  // cells counted below.
  addRow(shops, {{"NAME", ""}, {"TEL", ""}});
  QString error;
  ASSERT_TRUE(WriteExcelFile(shops, {{"NAME", "N"}, {"TEL", "T"}, {"AMT", "A"}},
                             dir / "out.xlsx", false, {}, &error))
      << error.toStdString();
  std::map<std::string, XlsxCell> cells = ReadXlsxCells(dir / "out.xlsx");
  struct Expect {
    const char* ref;
    QString text;
    bool number;
  };
  for (const Expect& e : {Expect{"A2", QStringLiteral("한빛식당"), false},
                          Expect{"B2", QStringLiteral("010-1234-5678"), false},
                          Expect{"C2", QStringLiteral("12345678901"), true},
                          Expect{"A3", QStringLiteral("가온"), false},
                          Expect{"B3", QStringLiteral("0212345678"), false},
                          Expect{"C3", QStringLiteral("-7"), true}}) {
    ASSERT_TRUE(cells.count(e.ref)) << e.ref;
    EXPECT_EQ(cells[e.ref].text, e.text) << e.ref;
    EXPECT_EQ(cells[e.ref].number, e.number) << e.ref;
  }
  EXPECT_EQ(cells.size(), 9u) << "the blank row leaves its cells empty";
}

TEST_F(ExcelExportTest, EmptyTableGivesTheHeadingOnly) {
  xb::Table empty;
  MakePeopleTable(dir / "EMPTY.DBF", {}, &empty);
  QString error;
  ASSERT_TRUE(WriteExcelFile(empty, columns, dir / "out.xlsx", false, {}, &error));
  EXPECT_EQ(ReadXlsxCells(dir / "out.xlsx").size(), 3u);
}

TEST_F(ExcelExportTest, UnwritableFileFailsWithTheMessageAndLeavesNothing) {
  QString error;
  // The parent folders do not exist and the export does not create them; the table must still
  // stand at its first record afterwards.
  EXPECT_FALSE(WriteExcelFile(table, columns, dir / "no/such/folder/out.xlsx", false, {}, &error));
  EXPECT_EQ(error, QStringLiteral(
                       "자료를 저장할수 없거나 엑셀(Excel)이 설치되어 있지 않습니다. 확인 요망"));
  EXPECT_EQ(table.recNo(), 1u);
}

TEST(ExcelLimitTest, MessageNamesTheCount) {
  // 65001 is one more than kExcelRowLimit. The 65535 belongs to the wording and is pinned
  // separately from that constant.
  EXPECT_EQ(TooManyRecordsMessage(65001),
            QStringLiteral("처리 자료 갯수: 65001\n\n엑셀 저장 한도(65535)를 초과하였습니다.\n"
                           "저장할 자료 범위 변경후, 처리요망"));
  EXPECT_EQ(kExcelRowLimit, 65000u);
}

}  // namespace
