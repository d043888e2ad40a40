// Report 39: the rows each criterion marks and lists, runs that do not mix,
// the referrals' trips, and a row held by another PC stopping the run
// before anything prints.
#include <gtest/gtest.h>

#include <QTest>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "data/tables/CustomerTables.h"
#include "platform/table/Table.h"
#include "reports/points/uDRRep39.h"

namespace {

using Kind = reports::PointsCriterion::Kind;

// Runs the points report from its dialog and reads back the printed text. SetUp() writes four
// customers through a table that closes when it returns, and the dialog then works from the file.
// run() sets the criterion and its limits, sends the print to text and presses OK; an empty string
// means that no output file was made. Several runs on one dialog show that marks of an earlier run
// do not leak into the next.
class PointsReportTest : public ReportPrintTest {
 protected:
  void SetUp() override {
    ReportPrintTest::SetUp();
    XB_ASSERT_OK(DRSTableCreate(dir / "DRS.DBF"));
    xb::Table drs;
    XB_ASSERT_OK(DRSTableOpen(drs, dir.path()));
    add(drs, "0000000001", "AHN", 99, 0, "");
    add(drs, "0000000002", "BAE", 100, 3, "");
    add(drs, "0000000003", "CHO", 50, 4, "0000000002");
    add(drs, "0000000004", "DO", 75, 5, "0000000002");
  }
  void add(xb::Table& drs, const char* number, const char* name, int64_t points, int64_t trips,
           const char* referrer) {
    addRow(drs, {{"SLM05", std::string(number)},
                 {"SLM01", std::string(name)},
                 {"DRS05", points},
                 {"DRS07", trips},
                 {"DRS01", std::string(referrer)}});
  }
  std::string run(TFormDRRep39& dialog, Kind kind, const char* a, const char* b = "0") {
    dialog.chooseCriterion(kind);
    (kind == Kind::AtLeast ? dialog.thresholdEdit() : dialog.lowEdit())->SetText(a);
    dialog.highEdit()->SetText(b);
    toText();
    dialog.pressOk();
    return std::filesystem::exists(dir / "out.txt") ? output() : std::string();
  }
  AppContext context{resolveAppFolders()};
};

// The dialog acts on F12's release, which the edit field would keep.
TEST_F(PointsReportTest, F12InTheEditFieldPrints) {
  TFormDRRep39 dialog(context, {});
  dialog.chooseCriterion(Kind::AtLeast);
  dialog.thresholdEdit()->SetText("100");
  toText();
  QTest::keyClick(dialog.thresholdEdit(), Qt::Key_F12);
  ASSERT_TRUE(std::filesystem::exists(dir / "out.txt"));
  EXPECT_NE(output().find("BAE"), std::string::npos);
}

TEST_F(PointsReportTest, EachRunListsItsOwnRowsWithBothEndsIncluded) {
  TFormDRRep39 dialog(context, {});
  std::string text = run(dialog, Kind::AtLeast, "100");
  EXPECT_NE(text.find("BAE"), std::string::npos);
  EXPECT_EQ(text.find("AHN"), std::string::npos);  // 99 points

  text = run(dialog, Kind::Between, "50", "75");
  EXPECT_NE(text.find("CHO"), std::string::npos);
  EXPECT_NE(text.find("DO"), std::string::npos);
  EXPECT_EQ(text.find("BAE"), std::string::npos);         // marked by the first run only
  // CHO's 50 and DO's 75 points, set right in ten places.
  EXPECT_NE(text.find("       125"), std::string::npos);  // .SUM05

  // The ends are not swapped: from 100 to 50 selects nobody, yet a report still prints, with a sum
  // of 0.
  text = run(dialog, Kind::Between, "100", "50");
  EXPECT_EQ(text.find("CHO"), std::string::npos);
  EXPECT_NE(text.find("         0"), std::string::npos);

  text = run(dialog, Kind::All, "0");
  for (const char* name : {"AHN", "BAE", "CHO", "DO"})
    EXPECT_NE(text.find(name), std::string::npos);
}

TEST_F(PointsReportTest, ReferralsTripsAreSummedPerReferrer) {
  TFormDRRep39 dialog(context, {});
  const std::string text = run(dialog, Kind::AtLeast, "100");
  // BAE referred CHO (4 trips) and DO (5 trips).
  const size_t row = text.find("BAE");
  ASSERT_NE(row, std::string::npos);
  std::string line = text.substr(row, text.find('\n', row) - row);
  // Blanks and a carriage return are cut from the end, so the last column closes the line, and the
  // blank before 9 keeps a 19 from passing. CHO and DO have fewer than 100 points and are not
  // selected themselves, yet their 4 + 5 trips count; BAE's own 3 do not.
  line.erase(line.find_last_not_of(" \r") + 1);
  EXPECT_TRUE(line.ends_with(" 9")) << line;
}

TEST_F(PointsReportTest, ARowHeldElsewhereStopsTheRunAndNothingPrints) {
  xb::Table other;
  XB_ASSERT_OK(DRSTableOpen(other, dir.path()));
  other.setOrder(0);
  // Record 2 is BAE with 100 points, a row the run from 50 up has to mark. CHO and DO qualify too,
  // but one held row is enough to stop everything.
  XB_ASSERT_OK(other.goTo(2));
  XB_ASSERT_OK(other.lock());
  // The timeout is set for the engine, not for one table. It is shortened so that the run gives up
  // quickly, and put back before the checks so that a failing one cannot leave it changed.
  const auto wait = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(50));
  TFormDRRep39 dialog(context, {});
  const std::string text = run(dialog, Kind::AtLeast, "50");
  xb::setLockTimeout(wait);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(ui.dialogsShown(), 0);
  ASSERT_FALSE(boxes.texts().isEmpty());
  EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("출력하지 않았습니다")));
}

}  // namespace
