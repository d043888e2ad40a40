// The driver board offscreen: the day fixed at showing, absent drivers
// hidden, the glyph columns, both orders, the state menu, the recount
// button, and the refresh timer running only while the board is active.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "../../support/ScriptedMessageBoxes.h"
#include "AttendanceFixture.h"
#include "common/AppContext.h"
#include "common/grids/TableModel.h"
#include "data/tables/TripTables.h"
#include "dispatch/attendance/uDRDayView.h"

namespace {

// Runs the driver board window on a temporary folder whose month table holds four drivers for
// 2026.12.12, one of them absent. The tests work the real controls (order box, menu actions,
// recount button) and read the outcome as display text from the model. Columns 0 to 6 hold the
// name, three state glyphs, trip count, amount and activity. The clock and operating date come
// from context, so the results don't depend on the real time.
class DayViewWindow : public ::testing::Test {
 protected:
  AttendanceFolder f;
  ProgramFolderOverride home{f.dir.path()};
  ScriptedMessageBoxes boxes;
  QDateTime now{QDate(2026, 12, 12), QTime(21, 5)};
  // Members are built in the order they are declared, so home exists before resolveAppFolders()
  // runs here. The clock returns now, the 21:05 that the menu test expects to see stamped.
  AppContext context{resolveAppFolders(), [this] { return now; }};

  void SetUp() override {
    context.setOperatingDate("2026.12.12");
    XB_ASSERT_OK(DRDTableCreate(f.dir / "DRD.DBF"));
    xb::Table month;
    f.openMonth(month);
    // The blank state of 김철수 counts as waiting. "D" is driving and "R" is back.
    const struct {
      const char *name, *status, *state, *activity;
      int64_t count, amount;
    } rows[] = {{"강기사", "", "D", "10:00 A->B", 2, 30000},
                {"김철수", "지", "", " 20:00", 0, 0},
                {"정기사", "결", "", "", 0, 0},
                {"최기사", "", "R", "11:00 C->D", 1, 9000}};
    for (const auto& r : rows)
      addRow(month, {{"DRMON02", cp(r.name)},
                     {"D12", cp(r.status)},
                     {"D12M", std::string(r.state)},
                     {"D12A", cp(r.activity)},
                     {"D12C", r.count},
                     {"D12D", r.amount}});
  }
  static QString cell(TFormDRDayView& w, int row, int column) {
    return w.model()->data(w.model()->index(row, column), Qt::DisplayRole).toString();
  }
  static QStringList column(TFormDRDayView& w, int column) {
    QStringList out;
    for (int row = 0; row < w.model()->rowCount(); ++row) out << cell(w, row, column);
    return out;
  }
  // Finds the row by name because its number depends on the chosen order. A driver who isn't
  // listed gives -1 and fails the check.
  void selectDriver(TFormDRDayView& w, const QString& name) {
    const int row = int(column(w, 0).indexOf(name));
    ASSERT_GE(row, 0);
    w.grid()->selectRow(row);
  }
};

TEST_F(DayViewWindow, ListsThePresentDriversOfTheDayInBothOrdersWithTheirGlyphs) {
  TFormDRDayView w(context);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("운행 상황 ( 2026.12.12 )"));
  // Dispatch order: waiting first, then driving, then back; the last row chosen.
  EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("김철수"), QStringLiteral("강기사"),
                                       QStringLiteral("최기사")}));
  // Each driver has a glyph in just one of the three columns: 1 for waiting, 2 for driving, 3 for
  // back.
  EXPECT_EQ(column(w, 1), (QStringList{QStringLiteral(" ◇"), "", ""}));
  EXPECT_EQ(column(w, 2), (QStringList{"", QStringLiteral(" ◆"), ""}));
  EXPECT_EQ(column(w, 3), (QStringList{"", "", QStringLiteral(" ◈")}));
  EXPECT_EQ(cell(w, 1, 5), QStringLiteral("30,000"));
  EXPECT_EQ(w.grid()->currentIndex().row(), 2);
  // Index 1 is the name order. Changing the order moves the selection to the first row, whereas
  // showing the window selects the last.
  w.orderBox()->setCurrentIndex(1);
  EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("강기사"), QStringLiteral("김철수"),
                                       QStringLiteral("최기사")}));
  EXPECT_EQ(w.grid()->currentIndex().row(), 0);

  // The day stays the one shown, even when the operating date moves on.
  context.setOperatingDate("2026.12.13");
  w.Refresh();
  EXPECT_EQ(w.day(), "2026.12.12");
  // Three rows mean the filter is still that of the 12th; the 13th would list all four.
  EXPECT_EQ(w.model()->rowCount(), 3);
  // Showing it again takes the new day; nobody is absent on the 13th.
  w.close();
  w.show();
  EXPECT_EQ(w.day(), "2026.12.13");
  EXPECT_EQ(w.model()->rowCount(), 4);
  EXPECT_EQ(w.grid()->currentIndex().row(), 3);
}

TEST_F(DayViewWindow, TheMenuTellsTheDriversDayAndSetsHisState) {
  TFormDRDayView w(context);
  w.show();
  // In name order a state change doesn't move a row, so 강기사 stays at row 0 and 최기사 at row 2
  // throughout.
  w.orderBox()->setCurrentIndex(1);
  selectDriver(w, QStringLiteral("강기사"));
  // Fills the information line for the selected driver: his trip count, then the amount without
  // separators.
  w.PrepareMenu();
  EXPECT_EQ(w.infoLine()->text(), QStringLiteral("강기사 ( 2 / 30000 )"));
  const QList<QAction*> actions = w.stateMenu()->actions();
  ASSERT_EQ(actions.size(), 5);  // the information line, a separator, three states
  actions[2]->trigger();         // "운행대기로 변경" at 21:05
  EXPECT_EQ(cell(w, 0, 1), QStringLiteral(" ◇"));
  // Waiting replaces the old "10:00 A->B" with the clock's time; trimmed() drops its leading
  // blank.
  EXPECT_EQ(cell(w, 0, 6).trimmed(), QStringLiteral("21:05"));
  selectDriver(w, QStringLiteral("최기사"));
  // The same action objects serve the newly selected driver, so an action works on the row
  // selected when it is triggered.
  actions[3]->trigger();  // "운행상태로 변경"
  EXPECT_EQ(cell(w, 2, 2), QStringLiteral(" ◆"));
  // Switching to driving keeps the activity text, unlike waiting.
  EXPECT_EQ(cell(w, 2, 6), QStringLiteral("11:00 C->D"));
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(DayViewWindow, TheRecountButtonStoresTheDaysTripsFromTheReceptions) {
  {
    // Lives only in this block, so the table is closed again before the window opens.
    xb::Table drd;
    XB_ASSERT_OK(DRDTableOpen(drd, f.dir.path()));
    addRow(drd, {{"DRD04", std::string("2026.12.12")},
                 {"DRD10", cp("김철수")},
                 {"DRD11", int64_t{15000}},
                 {"DRD24", int64_t{2000}},
                 {"DRD20", std::string(" ")}});
  }
  TFormDRDayView w(context);
  w.show();
  w.orderBox()->setCurrentIndex(1);
  // click() runs the connected handler before it returns, so the cells can be read at once.
  w.recountButton()->click();
  EXPECT_EQ(cell(w, 1, 4), QStringLiteral("1"));
  // Fare plus extra, 15000 + 2000, in place of the stored 0.
  EXPECT_EQ(cell(w, 1, 5), QStringLiteral("17,000"));
  EXPECT_EQ(cell(w, 0, 5), QStringLiteral("30,000"));  // no reception today: kept
}

TEST_F(DayViewWindow, RefreshesOnlyWhileActive) {
  TFormDRDayView w(context);
  // In milliseconds, so the board refreshes every seven seconds.
  EXPECT_EQ(w.refreshTimer()->interval(), 7000);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_TRUE(w.refreshTimer()->isActive());
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // The board is still visible here; losing activation alone stops the timer.
  EXPECT_FALSE(w.refreshTimer()->isActive());
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_TRUE(w.refreshTimer()->isActive());
  w.close();
  // The board was active again, so this checks that closing stops the timer too.
  EXPECT_FALSE(w.refreshTimer()->isActive());
}

}  // namespace
