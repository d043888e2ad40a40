// The customer register window: marks, ranges, colours, the register print
// of the marked customers and renumbering from the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "CardWindowFixture.h"
#include "common/xChangeNo.h"
#include "common/edit/xEdit.h"
#include "customers/registers/uDRGuestRep.h"
#include "data/tables/TripTables.h"

using namespace cardtest;

namespace {

// Customers 1-4 registered in May and June, 2 with statistics; the
// operator prints into out.txt.
struct RegisterWindowTest : PrintingCardWindowTest {
  // The base set-up comes first because it prepares the folder and tables used here. Customers are
  // appended in order, so customer n is record n and grid row n - 1.
  void SetUp() override {
    PrintingCardWindowTest::SetUp();
    XB_ASSERT_OK(DRDTableCreate(dir / "DRD.DBF"));
    const char* days[] = {"2024.05.02", "2024.06.01", "2024.06.15", "2024.07.01"};
    for (int n = 1; n <= 4; ++n)
      addRow(tables.drm, {{"SLM05", key(n)},
                          {"SLM01", "c" + std::to_string(n)},
                          {"SLM07", std::string(days[n - 1])}});
    // Only customer 2 gets a statistics row, which lets the tests tell a looked-up value from an
    // empty cell.
    addRow(tables.drs, {{"SLM05", key(2)}, {"DRS07", int64_t(3)}, {"DRS08", int64_t(45000)}});
    std::filesystem::create_directories(dir / "sys");
    std::ofstream(dir / "sys" / "DRPRT#02.txt")
        << "\r\n\r\n\r\n.HEAD\r\n\r\n\r\n\r\n.SLM01\r\n\r\n\r\n";
  }

  // Finds the grid by its object name and reads the displayed text. Row and column count from 0,
  // so row 1 is customer 2.
  QString cell(TFormDRGuestRep& w, int row, int column) {
    auto* view = w.findChild<QTableView*>(QStringLiteral("DBGridDRM"));
    return view->model()->index(row, column).data().toString();
  }

  // The names printed into out.txt.
  std::vector<std::string> printedNames() {
    std::vector<std::string> names;
    std::istringstream in(readFile(dir / "out.txt"));
    // Names are recognised by a "c" at the very start of a line, where the template puts them. Two
    // characters are kept, which identifies customers 1 to 9 only.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("c", 0) == 0) names.push_back(line.substr(0, 2));
    return names;
  }
};

TEST_F(RegisterWindowTest, OpensOnTheLastCustomerWithStatisticsLookedUp) {
  TFormDRGuestRep w(context);
  w.show();
  EXPECT_EQ(w.currentRecNo(), 4u);
  EXPECT_EQ(w.positionText(), QStringLiteral("4 / 4"));
  EXPECT_EQ(w.rangeText(), QStringLiteral("( 범위설정을 하세요 )"));
  // Columns 7 and 8 come from DRS07 and DRS08 of the row with the same SLM05; the amount 45000 is
  // shown with a thousands separator.
  EXPECT_EQ(cell(w, 1, 7), QStringLiteral("3"));
  EXPECT_EQ(cell(w, 1, 8), QStringLiteral("45,000"));
  EXPECT_EQ(cell(w, 0, 8), QString());  // no statistics row
  EXPECT_EQ(w.highlightedColumn(), 1);  // SLM05
}

// With more customers than the grid shows, the last one it opens on is in
// sight: F2, F7 and Enter act on a row the operator sees.
TEST_F(RegisterWindowTest, OpensWithItsCurrentRowInSight) {
  // The 296 added rows bring the total to 300, so the last one has grid index 299.
  for (int n = 5; n <= 300; ++n)
    addRow(tables.drm, {{"SLM05", key(n)}, {"SLM01", "c" + std::to_string(n)}});
  TFormDRGuestRep w(context);
  w.show();
  // Pending layout and scroll events have to run before the row's rectangle on screen means
  // anything.
  QApplication::processEvents();
  auto* view = w.findChild<QTableView*>(QStringLiteral("DBGridDRM"));
  ASSERT_EQ(view->currentIndex().row(), 299);
  EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
}

TEST_F(RegisterWindowTest, EnterMarksAndUnmarksAndMovesOn) {
  TFormDRGuestRep w(context);
  w.show();
  w.selectRecNo(2);
  w.ToggleMark();
  EXPECT_EQ(cell(w, 1, 0), QStringLiteral("인쇄"));
  EXPECT_EQ(w.currentRecNo(), 3u);
  // Marking moved the grid on to record 3, so the test must go back to 2 to toggle the same
  // customer again.
  w.selectRecNo(2);
  w.ToggleMark();
  EXPECT_EQ(cell(w, 1, 0), QString());
}

TEST_F(RegisterWindowTest, EnterOfADialogReleasedOverTheGridMarksNothing) {
  // The Enter that accepts the print's file name comes up over the grid
  // while the register prints: it must not mark a customer and move the
  // row the print walks. Enter made in the grid still marks.
  TFormDRGuestRep w(context);
  w.show();
  QApplication::setActiveWindow(&w);
  auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGridDRM"));
  grid->setFocus();
  w.selectRecNo(2);
  QDialog fileDialog;
  // The press goes to a field of another window and the grid receives the release alone. The
  // dialog owns the field and deletes it at the end of the test.
  QTest::keyPress(new QLineEdit(&fileDialog), Qt::Key_Return);
  QTest::keyRelease(grid, Qt::Key_Return);
  EXPECT_EQ(cell(w, 1, 0), QString());
  EXPECT_EQ(w.currentRecNo(), 2u);
  // keyClick sends both press and release to the grid, so this Enter counts: it marks record 2 and
  // moves to 3.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(cell(w, 1, 0), QStringLiteral("인쇄"));
  EXPECT_EQ(w.currentRecNo(), 3u);
}

TEST_F(RegisterWindowTest, RangesOfTheThreeKindsAndClearing) {
  struct Case {
    RangeKind kind;
    const char* from;
    const char* to;
    const char* label;
    int count;
  };
  // The dates 05.02, 06.01, 06.15 and 07.01 give one row for the day, two for June, and three for
  // the period, which ends before 07.01.
  const Case cases[] = {
      {RangeKind::Day, "2024.06.01", "", " ( 일별: 2024.06.01 )", 1},
      {RangeKind::Month, "2024.06", "", " ( 월별: 2024.06 )", 2},
      {RangeKind::Period, "2024.05.01", "2024.06.30", " ( 기간별: 2024.05.01 ~ 2024.06.30 )", 3},
  };
  TFormDRGuestRep w(context);
  w.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    w.ApplyRange(c.kind, c.from, c.to);
    EXPECT_EQ(w.rangeText(), QString::fromUtf8(c.label));
    EXPECT_EQ(w.rowCount(), c.count);
    // While a range is active the position shows just the number of rows in it; row and total
    // return once the range is cleared.
    EXPECT_EQ(w.positionText(), QString::number(c.count));
  }
  w.ClearRange();
  EXPECT_EQ(w.rowCount(), 4);
  EXPECT_EQ(w.positionText(), QStringLiteral("4 / 4"));
  EXPECT_EQ(w.rangeText(), QStringLiteral("( 범위설정을 하세요 )"));
}

TEST_F(RegisterWindowTest, PrintTakesTheMarkedElseTheRangeElseAllAndComesBack) {
  struct Case {
    const char* name;
    std::vector<uint32_t> marked;
    bool juneRange;
    std::vector<std::string> printed;
  };
  // Customer 4 registered on 07.01, so with the June range its mark is ignored. Marked alone it
  // leaves the print to the whole range, c2 and c3; marked together with 3 it leaves c3.
  const std::vector<Case> cases = {
      {"nothing marked, no range", {}, false, {"c1", "c2", "c3", "c4"}},
      {"marked, no range", {2, 4}, false, {"c2", "c4"}},
      {"marked outside the range", {4}, true, {"c2", "c3"}},
      {"marked inside the range", {3, 4}, true, {"c3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormDRGuestRep w(context);  // a fresh token: earlier marks lapse
    w.show();
    for (uint32_t recNo : c.marked) {
      w.selectRecNo(recNo);
      w.ToggleMark();
    }
    if (c.juneRange) w.ApplyRange(RangeKind::Month, "2024.06", "");
    // The start row has to lie inside the active range, so the June cases use record 2; the print
    // must come back to it.
    w.selectRecNo(c.juneRange ? 2 : 1);
    const int rows = w.rowCount();
    // The previous case's output is removed so that a print that writes nothing cannot pass on old
    // names.
    std::filesystem::remove(dir / "out.txt");
    // The file name is queued first because PrintRegister waits in its file dialog.
    ui.then(chooseText(dir / "out.txt"));
    w.PrintRegister();
    EXPECT_EQ(printedNames(), c.printed);
    EXPECT_EQ(w.rowCount(), rows);
    EXPECT_EQ(w.currentRecNo(), c.juneRange ? 2u : 1u);
  }
}

TEST_F(RegisterWindowTest, RenumberingFromTheGridCarriesTheStatistics) {
  TFormDRGuestRep w(context);
  w.show();
  w.selectRecNo(2);
  // The timer is set before Renumber, which blocks in its modal dialog until the handler presses
  // OK.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TFormChangeNo*>(QApplication::activeModalWidget());
    // A failed assertion here leaves the lambda only, not the test.
    ASSERT_NE(d, nullptr);
    d->newNumberEdit()->SetText("7");
    d->moveBox()->setChecked(false);
    d->BitBtnOKClick();
  });
  w.Renumber();
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
  // The customer keeps record 2 under the new number.
  EXPECT_EQ(w.currentRecNo(), 2u);
  XB_ASSERT_OK(tables.drm.goTo(2));
  EXPECT_EQ(tables.drm.getString("SLM05"), key(7));
  // Record 1 is customer 2's statistics row; it must take key 7 too, or the lookup by SLM05 would
  // no longer find it.
  XB_ASSERT_OK(tables.drs.goTo(1));
  EXPECT_EQ(tables.drs.getString("SLM05"), key(7));
}

}  // namespace
