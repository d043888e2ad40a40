// The attendance window offscreen: a new month filled on opening, a typed
// status normalised with the row below on Enter, Sunday colours of the
// shown month only, the time pads' writes, delete on F4 and the sheet of
// the shown month on F8.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "AttendanceFixture.h"
#include "PrintFixtures.h"
#include "common/AppContext.h"
#include "dispatch/attendance/AttendanceModel.h"
#include "dispatch/attendance/uDRMon.h"

namespace {

using attendance::Stamp;

// Member order matters here: home redirects the program folder to f's directory before context
// resolves its folders, and the clock lambda reads now, which is built before it.
class DRMonWindow : public ::testing::Test {
 protected:
  AttendanceFolder f;
  ProgramFolderOverride home{f.dir.path()};
  ScriptedMessageBoxes boxes;
  QDateTime now{QDate(2026, 12, 12), QTime(8, 31, 20)};
  AppContext context{resolveAppFolders(), [this] { return now; }};

  void SetUp() override {
    // The codes and names are entered out of order on purpose. The grid lists by name (강, 정, 최),
    // while record numbers in the month table follow 1, 2, 3, so grid row 0 is record 1.
    f.addDriver(3, "최기사");
    f.addDriver(1, "강기사");
    f.addDriver(2, "정기사");
    context.setOperatingDate("2026.12.12");
  }
  static QString cell(TFormDRMon& w, int row, int column) {
    return w.model()->data(w.model()->index(row, column), Qt::DisplayRole).toString();
  }
  static bool redTitle(TFormDRMon& w, int column) {
    // A title without its own colour gives a value that does not equal red, so a plain weekday
    // reads as false here.
    return w.model()->headerData(column, Qt::Horizontal, Qt::ForegroundRole) ==
           QVariant(QColor(Qt::red));
  }
  // The cell editor the last key opened (closed ones linger until deleted).
  static QLineEdit* editor(TFormDRMon& w) {
    for (QLineEdit* e : w.grid()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    // Null means that the key opened no editor, so callers assert on it before they send the
    // closing Enter.
    return nullptr;
  }
  // Row `recNo` of the month table as another PC reads it.
  std::string stored(const char* yyyymm, uint32_t recNo, const char* field) {
    xb::Table t;
    // A second table object on the same file sees what the window has really written, not what its
    // model holds in memory.
    f.openMonth(t, yyyymm);
    EXPECT_TRUE(t.goTo(recNo).isOk());
    return t.getTrimmed(field);
  }
};

TEST_F(DRMonWindow, ANewMonthIsFilledAndEnterNormalisesTheRowAndTheRowBelow) {
  TFormDRMon w(context);
  ASSERT_EQ(w.model()->rowCount(), 3);
  EXPECT_EQ(cell(w, 0, 0), QStringLiteral("강기사"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "MONTH" / "M202612.DBF"));
  {  // typed on another PC, not normalised yet
    // This write comes after the window has opened and filled the month, so the raw 2 can't have
    // been normalised by the opening itself.
    xb::Table other;
    f.openMonth(other);
    ASSERT_TRUE(other.goTo(2).isOk() && other.lock().isOk());  // 정기사, shown second
    XB_ASSERT_OK(other.setString("D05", "2"));
    XB_ASSERT_OK(other.commit());
    // The lock is given back before the window's Enter has to write the same row.
    XB_ASSERT_OK(other.unlock());
  }
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.grid()->setFocus();
  // Column 0 is the name and column n is day n, so column 5 shows field D05.
  w.grid()->setCurrentIndex(w.model()->index(0, 5));
  QTest::keyClick(w.grid(), Qt::Key_1);
  ASSERT_NE(editor(w), nullptr);
  // The Enter goes to the editor and not to the grid, because the open editor holds the typed
  // text.
  QTest::keyClick(editor(w), Qt::Key_Return);
  // Lets work that the Enter queued run before the cells are read.
  QCoreApplication::processEvents();

  EXPECT_EQ(cell(w, 0, 5), QStringLiteral("지"));
  EXPECT_EQ(cell(w, 0, AttendanceModel::kLateColumn), QStringLiteral("1"));
  // Nobody edited this row in the window. Its raw 2 turns into 결 and is counted just because Enter
  // was pressed on the row above.
  EXPECT_EQ(cell(w, 1, 5), QStringLiteral("결"));
  EXPECT_EQ(cell(w, 1, AttendanceModel::kAbsentColumn), QStringLiteral("1"));
  // With the move-right option left alone, Enter goes down: from row 0 to row 1.
  EXPECT_EQ(w.grid()->currentIndex().row(), 1);
  // Typing 0 clears it again.
  w.grid()->setCurrentIndex(w.model()->index(0, 5));
  QTest::keyClick(w.grid(), Qt::Key_0);
  ASSERT_NE(editor(w), nullptr);
  QTest::keyClick(editor(w), Qt::Key_Return);
  QCoreApplication::processEvents();
  // The status becomes an empty text, not a 0, and the late count falls back from 1 to 0.
  EXPECT_EQ(cell(w, 0, 5), QString());
  EXPECT_EQ(cell(w, 0, AttendanceModel::kLateColumn), QStringLiteral("0"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(DRMonWindow, EnterRightMovesAnEditedCellRightAndCountsItsRowOnly) {
  TFormDRMon w(context);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Must be set before the edit, since it decides where the closing Enter moves: here from (0, 5)
  // to (0, 6) in place of (1, 5).
  w.enterRight()->setChecked(true);
  w.grid()->setFocus();
  w.grid()->setCurrentIndex(w.model()->index(0, 5));
  QTest::keyClick(w.grid(), Qt::Key_2);
  ASSERT_NE(editor(w), nullptr);
  QTest::keyClick(editor(w), Qt::Key_Return);
  EXPECT_EQ(cell(w, 0, 5), QStringLiteral("결"));
  EXPECT_EQ(cell(w, 0, AttendanceModel::kAbsentColumn), QStringLiteral("1"));
  EXPECT_EQ(w.grid()->currentIndex(), w.model()->index(0, 6));
  QTest::keyClick(w.grid(), Qt::Key_Return);  // not editing: stays
  EXPECT_EQ(w.grid()->currentIndex(), w.model()->index(0, 6));
}

TEST_F(DRMonWindow, OnlyTheShownMonthsSundaysAreRedAndTheMonthButtonsCrossTheYear) {
  TFormDRMon w(context);
  // December 2026: Sundays 6, 13, 20, 27.
  for (int day : {6, 13, 20, 27}) EXPECT_TRUE(redTitle(w, day)) << day;
  // The 3rd is a Thursday in December 2026 but a Sunday in January 2027, so the same column has to
  // change colour after the step.
  EXPECT_FALSE(redTitle(w, 3));
  w.NextMonth();
  // Year and month are joined into one number, 2027 * 100 + 1 = 202701, so a step that forgot the
  // year would show as 202601.
  EXPECT_EQ(w.shownYear() * 100 + w.shownMonth(), 202701);
  // January 2027: Sundays 3, 10, 17, 24, 31; December's are no longer red.
  for (int day : {3, 10, 17, 24, 31}) EXPECT_TRUE(redTitle(w, day)) << day;
  for (int day : {6, 13, 20, 27}) EXPECT_FALSE(redTitle(w, day)) << day;
  // The cells of a Sunday column are red as well, not just its title.
  EXPECT_EQ(w.model()->data(w.model()->index(0, 3), Qt::ForegroundRole), QVariant(QColor(Qt::red)));
  EXPECT_EQ(w.model()->rowCount(), 3);  // the new month was filled too
  w.PreviousMonth();
  // Two steps back from January 2027 pass December and end in November 2026, so the year is
  // crossed backwards too.
  w.PreviousMonth();
  EXPECT_EQ(w.shownYear() * 100 + w.shownMonth(), 202611);
  // Returns to December 2026, the month of the operating date set in SetUp.
  w.CurrentMonth();
  EXPECT_EQ(w.shownYear() * 100 + w.shownMonth(), 202612);
}

TEST_F(DRMonWindow, TimePadsSaveTheSetTimeTheEvenCurrentTimeAndClear) {
  TFormDRMon w(context);
  w.grid()->setCurrentIndex(w.model()->index(0, 0));  // the name column takes no pads
  w.hourPad(Stamp::CheckOut, 18)->click();
  // Two blanks, a colon and two blanks are the empty display, so the pad click has left no time
  // behind.
  EXPECT_EQ(w.timeDisplay(Stamp::CheckOut)->text(), QStringLiteral("  :  "));
  EXPECT_FALSE(w.saveNowButton(Stamp::CheckIn)->isEnabled());

  w.grid()->setCurrentIndex(w.model()->index(0, 5));
  w.hourPad(Stamp::CheckOut, 18)->click();
  EXPECT_EQ(w.timeDisplay(Stamp::CheckOut)->text(), QStringLiteral("18:12"));
  // Asserted first because click() does nothing on a disabled button, and the stored value would
  // then fail for a less obvious reason.
  ASSERT_TRUE(w.saveSetButton(Stamp::CheckOut)->isEnabled());
  w.saveSetButton(Stamp::CheckOut)->click();
  // Record 1 is 강기사, the driver in grid row 0. For day 5 the check-out goes to D05E and the
  // check-in to D05S.
  EXPECT_EQ(stored("202612", 1, "D05E"), "18:12");

  w.saveNowButton(Stamp::CheckIn)->click();  // at 08:31:20
  // The clock's odd minute 31 is stored as 30 and the seconds are dropped.
  EXPECT_EQ(stored("202612", 1, "D05S"), "08:30");
  EXPECT_EQ(w.timeDisplay(Stamp::CheckIn)->text(), QStringLiteral("08:30"));
  // A stored check-in blocks a second one. The button comes back once the time has been cleared.
  EXPECT_FALSE(w.saveNowButton(Stamp::CheckIn)->isEnabled());
  ASSERT_TRUE(w.clearButton(Stamp::CheckIn)->isEnabled());
  w.clearButton(Stamp::CheckIn)->click();
  EXPECT_EQ(stored("202612", 1, "D05S"), "");
  // Clearing the check-in must leave the check-out of the same day alone.
  EXPECT_EQ(stored("202612", 1, "D05E"), "18:12");
  EXPECT_EQ(w.timeDisplay(Stamp::CheckIn)->text(), QStringLiteral("  :  "));
  EXPECT_TRUE(w.saveNowButton(Stamp::CheckIn)->isEnabled());
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(DRMonWindow, F2AddsADriverRegisteredSinceAndRecountsEveryRow) {
  TFormDRMon w(context);
  {  // a status typed on another PC, counted by nobody yet
    xb::Table other;
    f.openMonth(other);
    ASSERT_TRUE(other.goTo(3).isOk() && other.lock().isOk());
    XB_ASSERT_OK(other.setString("D01", "1"));
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  // Registered after the window filled its month, so the driver has no row there until F2 is
  // pressed.
  f.addDriver(4, "나기사");
  QTest::keyClick(w.grid(), Qt::Key_F2);
  ASSERT_EQ(w.model()->rowCount(), 4);
  EXPECT_EQ(cell(w, 1, 0), QStringLiteral("나기사"));
  // 나기사 sorts between 강기사 and 정기사, which pushes 최기사 from row 2 to row 3. The raw 1 stored in
  // record 3 now shows as 지 and is counted.
  EXPECT_EQ(cell(w, 3, 1), QStringLiteral("지"));  // 최기사
  EXPECT_EQ(cell(w, 3, AttendanceModel::kLateColumn), QStringLiteral("1"));
}

TEST_F(DRMonWindow, AMissingTemplateIsToldAndLeavesTheGridEmpty) {
  // Removed before the window is built, because the constructor is what creates and fills the
  // month.
  std::filesystem::remove(f.dir / "MONTH" / "DRMON.DBF");
  TFormDRMon w(context);
  EXPECT_EQ(w.model()->rowCount(), 0);
  ASSERT_EQ(boxes.texts().size(), 1);
  // With no rows and no open month these keys and the button below must do nothing: the single
  // message from opening stays the last one.
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_Return}) QTest::keyClick(w.grid(), key);
  w.saveNowButton(Stamp::CheckIn)->click();
  EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(DRMonWindow, F4DeletesTheRowOnlyAfterYes) {
  TFormDRMon w(context);
  w.grid()->setCurrentIndex(w.model()->index(1, 3));
  // The answer is scripted before the key, as the question is asked while F4 is being handled.
  boxes.answer(false);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  EXPECT_EQ(w.model()->rowCount(), 3);
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  EXPECT_EQ(w.model()->rowCount(), 2);
  ASSERT_EQ(boxes.texts().size(), 2);
  // The name is shown with its padding: three Hangul take six bytes in code page 949 and four
  // blanks make ten. The count of two includes the question answered with no.
  EXPECT_EQ(boxes.texts()[1], QStringLiteral("정기사    \r\r확실히 삭제하겠습니까?"));
  EXPECT_EQ(cell(w, 1, 0), QStringLiteral("최기사"));
}

TEST_F(DRMonWindow, F8PrintsTheShownMonthUnderItsTitle) {
  ScriptedPrintUi ui;
  PrinterCatalogOverride printers{std::make_unique<NoPrinterCatalog>()};
  WorkingFolder working{f.dir.path()};
  std::filesystem::create_directories(f.dir / "sys");
  // The sheet's layout is put into sys under the program folder before F8 needs it.
  std::filesystem::copy_file(std::filesystem::path(DISPATCH_TEMPLATE_DIR) / "DRPRT#05.txt",
                             f.dir / "sys" / "DRPRT#05.txt");
  TFormDRMon w(context);
  // Moves away from the operating month, so the title proves that the shown month is printed.
  w.PreviousMonth();
  ui.then(chooseText(f.dir / "out.txt"));
  QTest::keyClick(w.grid(), Qt::Key_F8);
  const std::string text = readFile(f.dir / "out.txt");
  EXPECT_NE(text.find(cp("드라이버 근태현황 ( 2026년 11월 )")), std::string::npos);
  EXPECT_NE(text.find(cp("강기사")), std::string::npos);
  // November 2026 begins on a Sunday and has 30 days.
  EXPECT_NE(text.find(cp("일    월    화")), std::string::npos);
}

}  // namespace
