// The driver list and a driver's trip history printed as text on the
// shipped templates, against golden files (the date of printing masked),
// each across a page break.
#include <gtest/gtest.h>

#include <QDate>
#include <QTableView>
#include <cstdlib>

#include "PrintFixtures.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "common/AppContext.h"
#include "common/xModuleText.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/drivers/uDRDriverHistory.h"
#include "dispatch/drivers/uDRPrt01.h"

namespace {

// Prints the driver list and a driver's trips as text into out.txt and checks what comes out.
// SetUp makes a data folder, puts the two templates into its sys folder and directs the print to
// that file. The two golden tests then fill a table, shorten the page with lastLine, print and
// call expectGolden. The last test looks for its two sums in the text instead of using a golden
// file.
class DriverPrintsTest : public PrintTest {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    std::filesystem::create_directories(dir / "sys");
    for (const char* name : {"DRPRT#01.txt", "DRPRT#03.txt"})
      std::filesystem::copy_file(std::filesystem::path(DISPATCH_TEMPLATE_DIR) / name,
                                 dir / "sys" / name,
                                 std::filesystem::copy_options::overwrite_existing);
    ui.then(chooseText(dir / "out.txt"));
  }
  // The margin is counted back from 90: a last line of 21 writes 69, one of 40 writes 50. Call it
  // before printing. A failed ASSERT here leaves this helper, not the test that called it.
  void lastLine(const char* formId, int last) {
    ASSERT_TRUE(ini.writeInteger(formId, "BOTTOMMARGIN", 90 - last));
  }
  void expectGolden(const std::string& name) {
    std::string text = readFile(dir / "out.txt");
    const std::string today = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    // Ends because the mask has no digits and so can't match the date again; both are ten
    // characters long, so columns keep their places.
    for (size_t at; (at = text.find(today)) != std::string::npos;)
      text.replace(at, 10, "YYYY.MM.DD");
    const std::filesystem::path golden = std::filesystem::path(DISPATCH_GOLDEN_DIR) / name;
    // With the variable set, the golden file is written from this run and then compared with
    // itself, so the test passes whatever was printed: read the changed file before keeping it.
    if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, text);
    EXPECT_EQ(text, readFile(golden)) << name;
  }
};

}  // namespace

TEST_F(DriverPrintsTest, TheDriverListAcrossAPageBreak) {
  xb::Table drn;
  XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
  for (int i = 1; i <= 6; ++i)
    addRow(drn, {{"DRN01", PadLeft(std::to_string(i), 10, ' ')},
                 {"DRN03", Cp949("기사") + std::to_string(i)},
                 {"DRN02", std::string("2024.05.0") + std::to_string(i)},
                 {"DRN06", std::string("010-5555-000") + std::to_string(i)},
                 {"DRN32", Cp949("서울 중구")},
                 {"DRN40", int64_t(i * 5)}});
  // Six header rows and a few trips per page before the twelve footer lines.
  lastLine("DRPRT#01", 21);
  // The numbers are padded to ten places, so the text order is also the order of the numbers.
  drn.setOrder("DRN01");
  TDRPrt01 print;
  print.Table = &drn;
  print.DataFolder = dir.path();
  print.PrintDriverRegister(QStringLiteral("드라이버 관리대장"));
  expectGolden("drprt01.txt");
}

TEST_F(DriverPrintsTest, TheTripHistoryWithItsSeparatorsAndSumsAcrossAPageBreak) {
  xb::Table drh;
  XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
  // The days wrap: i = 28 gives the 1st and i = 29 the 2nd, the same day as i = 1, so the rows are
  // not entered in date order.
  for (int i = 1; i <= 30; ++i)
    addRow(drh, {{"DRH10", Cp949(i == 7 ? "박기사님" : "박기사")},
                 {"DRH04", "2024.05." + PadLeft(std::to_string(i % 28 + 1), 2, '0')},
                 {"DRH05", std::string("10:00")},
                 {"DRH02", Cp949("김철수")},
                 {"DRH06", Cp949("역전")},
                 {"DRH08", Cp949("시청")},
                 {"DRH11", int64_t(10000)},
                 {"DRH14", int64_t(i % 2 ? 2000 : 0)}});
  lastLine("DRPRT#03", 40);
  AppContext context(resolveAppFolders());
  TFormDRDriverHistory history(context, Cp949("박기사"));
  EXPECT_EQ(history.rowCount(), 29);  // 박기사님's trip is not his
  history.PrintTrips();
  expectGolden("drprt03.txt");
  const std::string text = readFile(dir / "out.txt");
  // 29 trips of 10,000. The second sum has 2,000 for each odd i: 15 of them, less the 7 that
  // belongs to the other driver, makes 14 and so 28,000.
  EXPECT_NE(text.find("290,000"), std::string::npos);
  EXPECT_NE(text.find(" 28,000"), std::string::npos);
}

TEST_F(DriverPrintsTest, SumsBeyondTheMaskKeepEveryDigit) {
  xb::Table drh;
  XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
  for (int i = 0; i < 101; ++i)
    addRow(drh, {{"DRH10", Cp949("박기사")},
                 {"DRH04", std::string("2024.05.01")},
                 {"DRH11", int64_t(9999999)},
                 {"DRH14", int64_t(9999999)}});
  AppContext context(resolveAppFolders());
  TFormDRDriverHistory history(context, Cp949("박기사"));
  history.PrintTrips();
  const std::string text = readFile(dir / "out.txt");
  // 101 times 9,999,999 is 1,009,999,899. Both sums are looked for side by side, so a digit lost
  // from either one fails.
  EXPECT_NE(text.find("1,009,999,899   1,009,999,899"), std::string::npos);
}
