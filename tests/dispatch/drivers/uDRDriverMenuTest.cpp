// The driver picker: first search, day totals, out-fields and its settings.
#include <gtest/gtest.h>

#include <QTableView>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/drivers/DriverPicker.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "platform/IniFile.h"

// Opens the driver picker on three drivers and four trips and plays the window that calls it. The
// caller sets the public fields, shows the picker, and reads Result after accept or reject. The
// reception table is optional: with it the grid gains the day's trip count and sum. The choices
// made are also saved, and the second test opens another picker to see them taken up.
class DriverMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    xb::Table drn;
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn,
           {{"DRN01", std::string("         1")}, {"DRN03", cp("하기사")}, {"DRN40", int64_t(20)}});
    addRow(drn,
           {{"DRN01", std::string("         7")}, {"DRN03", cp("가기사")}, {"DRN40", int64_t(15)}});
    addRow(drn, {{"DRN01", std::string("        12")}, {"DRN03", cp("나기사")}});
    XB_ASSERT_OK(DRDTableOpen(drd, dir.path()));
    // One trip each to be left out: a cancelled one, one of another day and one of a driver whose
    // name merely begins the same. That leaves the 8,000.
    const struct {
      const char* driver;
      const char* date;
      const char* cancelled;
      int64_t fare;
    } trips[] = {{"가기사", "2026.12.10", "Y", 12000},
                 {"가기사", "2026.12.10", " ", 8000},
                 {"가기사", "2026.12.09", " ", 5000},
                 {"가기사님", "2026.12.10", " ", 1000}};
    for (const auto& t : trips)
      addRow(drd, {{"DRD10", cp(t.driver)},
                   {"DRD04", std::string(t.date)},
                   {"DRD20", std::string(t.cancelled)},
                   {"DRD11", t.fare}});
  }
  QString cell(TFormDRDriverMenu& picker, int row, int column) {
    return picker.grid()->model()->index(row, column).data().toString();
  }

  TempDir dir;
  // Must stay between dir and context: members are built in the order they are declared, and
  // resolveAppFolders has to see the test folder already.
  ProgramFolderOverride home{dir.path()};
  AppContext context{resolveAppFolders()};
  xb::Table drd;
};

TEST_F(DriverMenuTest, TheFirstSearchAndTheDayTotals) {
  TFormDRDriverMenu picker(context);
  // Set before show(), which fills the title, does the first search and adds up the day.
  picker.ReceptionTable = &drd;
  picker.WorkDate = "2026.12.10";
  picker.SearchText = " 7 ";
  picker.MinutesText = "15";
  picker.show();
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("드라이버선택 ( 운행일자: 2026.12.10 )"));
  EXPECT_EQ(picker.currentNumber(), "         7");
  // Order by number: 1, 7, 12; 가기사 has one live trip of 8,000 that day.
  EXPECT_EQ(cell(picker, 1, 1), QStringLiteral("      1"));
  EXPECT_EQ(cell(picker, 1, 2), QStringLiteral("  8,000"));
  // A driver without trips shows a count of 0, but his sum stays blank.
  EXPECT_EQ(cell(picker, 0, 1), QStringLiteral("      0"));
  EXPECT_EQ(cell(picker, 0, 2), QString());
  // A whole number wins over a beginning: "1" must land on driver 1, not on 12.
  picker.SetSearchText("1");
  picker.FindDriver();
  EXPECT_EQ(picker.currentNumber(), "         1");
  picker.SetSearchText("12");
  picker.FindDriver();
  EXPECT_EQ(picker.currentNumber(), "        12");
  picker.SetAutoSms(true, cp("  급함 "));
  picker.accept();
  EXPECT_EQ(picker.Result.number, "        12");
  // Six bytes of name and four spaces: the name keeps the padding of its field, so a caller that
  // compares it has to trim. The message prefix below does come back trimmed.
  EXPECT_EQ(picker.Result.name, cp("나기사") + "    ");  // as stored
  EXPECT_EQ(picker.Result.minutes, 15);
  EXPECT_TRUE(picker.Result.sendSms);
  EXPECT_EQ(picker.Result.smsPrefix, cp("급함"));
  EXPECT_FALSE(picker.Result.sendWithoutAsking);
  EXPECT_EQ(drd.orderName(), "DRD01");  // the opener's cursor as it was
}

TEST_F(DriverMenuTest, WithoutAReceptionCursorNoTotalsAndCancelStillKeepsTheChoices) {
  {
    // This picker lives in its own block, so it is closed and destroyed before the settings are
    // read back.
    TFormDRDriverMenu picker(context);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("드라이버선택 ( 운행일자:  )"));
    // Without the totals the later columns move up: column 1 is the name here, where the first
    // test reads the trip count.
    EXPECT_EQ(picker.grid()->model()->columnCount(), 8);
    picker.SetByName(true);
    EXPECT_EQ(picker.currentNumber(), "         1");  // stays on the row it was on
    picker.SetAutoSms(true, "x");
    picker.SetMinutesText("abc");
    picker.reject();
    // Text that is no number counts as 0 minutes, and Result is filled on cancel too.
    EXPECT_EQ(picker.Result.minutes, 0);
  }
  const PickerSettings s = loadPickerSettings(context.programLogFolder());
  EXPECT_TRUE(s.byName);
  EXPECT_TRUE(s.autoSms);
  EXPECT_EQ(s.phrase, "x");
  TFormDRDriverMenu again(context);
  again.show();
  // By name: 가기사 first.
  EXPECT_EQ(cell(again, 0, 1), cp949::toQString(cp("가기사")));
}
