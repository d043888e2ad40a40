// The route fares window: typing into cells, Enter modes, a row posted or
// cancelled whole, a refused cell kept for correction, order and position,
// delete with its question.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../../support/ScriptedMessageBoxes.h"
#include "ReceptionFixture.h"
#include "dispatch/reception/RouteFares.h"
#include "dispatch/reception/uDRCostManu.h"

namespace {

// These tests drive the real window with keys and button clicks, then read the result in two
// places: the grid for what the operator sees, and t.drc for what has reached the table. The
// window opens its own tables on the same folder, so typed cells stay invisible to t.drc until the
// row is posted. Grid columns 0 to 3 are departure, destination, fare and distance, and at first
// grid row n shows record n + 1. Message boxes are caught by the boxes member, whose list of texts
// grows through a test, so the checks count and index them from its start.
class uDRCostManuTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    for (const char* from : {"역전", "공항", "시청"})
      addRow(t.drc, {{"DRC12", cp(from)}, {"DRC22", cp("터미널")}, {"DRC05", int64_t(9000)}});
  }
  // Moves t.drc to the record as a side effect; the window's own position is not touched. A failed
  // move is reported, but the read still follows.
  int64_t fare(uint32_t recNo, const char* field = "DRC05") {
    EXPECT_TRUE(t.drc.goTo(recNo).isOk());
    return t.drc.getInt(field);
  }
  // Types `text` over the grid's current cell (F2 opens the cell's editor)
  // and presses Enter there.
  static void type(TFormDRCostManu& window, const char* text) {
    QTest::keyClick(window.grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selects the old content so that the typed text replaces it instead of being added to it.
    editor->selectAll();
    for (const QChar c : QString::fromUtf8(text))  // Hangul as an input method hands it in
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // a refusal is told once the editor has closed
  }
  // Finds the button by its exact caption, so a changed caption fails the test here instead of
  // silently skipping the click.
  static void click(TFormDRCostManu& window, const char* caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(caption)) return b->click();
    ADD_FAILURE() << "no button " << caption;
  }
  static QString cell(TFormDRCostManu& window, int row, int column) {
    return window.grid()->model()->index(row, column).data().toString();
  }
  // The window must be active before the grid takes the focus, because type() finds the cell's
  // editor through the application's focus widget.
  static void openShown(TFormDRCostManu& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.grid()->setFocus();
  }
  ScriptedMessageBoxes boxes;
};

TEST_F(uDRCostManuTest, ARefusedCellIsKeptForCorrectionAndLeavingTheRowPostsIt) {
  TFormDRCostManu window(dir.path());
  openShown(window);
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "1000000");  // past the fare's limit: told, kept in its editor
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("요금(원)"))) << boxes.texts()[0].toStdString();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("1000000"));
  EXPECT_EQ(window.grid()->currentIndex(), window.grid()->model()->index(0, 2));
  // The editor is still open after the refusal, so the correction goes straight into it; type()
  // would press F2 first.
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("20000"));
  QTest::keyClick(editor, Qt::Key_Return);
  // Enter moves to the right by default, from the fare to the distance, where the 12 is typed
  // next.
  EXPECT_EQ(window.grid()->currentIndex().column(), 3);
  type(window, "12");
  EXPECT_EQ(fare(1), 9000);  // still the operator's row, not yet posted
  window.enterDown()->click();
  // Going back within the same row does not post it. The 15000 typed now replaces the waiting
  // 20000, and leaving the row writes it together with the distance of 12.
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "15000");  // Enter moves down: the row is left and posted
  EXPECT_EQ(fare(1), 15000);
  EXPECT_EQ(fare(1, "DRC03"), 12);
  EXPECT_EQ(window.grid()->currentIndex().row(), 1);
  EXPECT_EQ(window.grid()->currentIndex().column(), 2);
  // Still the one message from the refused fare: the correction and the post raised none.
  EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(uDRCostManuTest, CancelDropsTheRowsCellsAndPostWritesOnlyThoseTyped) {
  TFormDRCostManu window(dir.path());
  openShown(window);
  window.grid()->setCurrentIndex(window.grid()->model()->index(1, 2));
  type(window, "7000");
  // A waiting cell shows the text as typed, without a separator; after the cancel the stored fare
  // is shown again as 9,000.
  EXPECT_EQ(cell(window, 1, 2), QStringLiteral("7000"));
  click(window, "취소");
  EXPECT_EQ(cell(window, 1, 2), QStringLiteral("9,000"));
  EXPECT_EQ(fare(2), 9000);
  // Another PC measures the route meanwhile; the post keeps its distance.
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(postRouteRow(other.drc, 2, {{"DRC03", "40"}}));
  window.grid()->setCurrentIndex(window.grid()->model()->index(1, 2));
  type(window, "8000");
  click(window, "저장");
  EXPECT_EQ(fare(2), 8000);
  EXPECT_EQ(fare(2, "DRC03"), 40);
  // The distance in the grid was written by the other PC, so the row on screen must have been read
  // again with the post.
  EXPECT_EQ(cell(window, 1, 3), QStringLiteral("40"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(uDRCostManuTest, AnInsertedRowIsWrittenOnlyWhenPosted) {
  TFormDRCostManu window(dir.path());
  openShown(window);
  // The new row exists only in the grid: it makes 4 rows there, while the table still has 3
  // records after the cancel.
  click(window, "추가");
  EXPECT_EQ(window.grid()->model()->rowCount(), 4);
  EXPECT_EQ(window.grid()->currentIndex().row(), 3);
  type(window, "항구");
  click(window, "취소");
  EXPECT_EQ(window.grid()->model()->rowCount(), 3);
  EXPECT_EQ(t.drc.recCount(), 3u);
  click(window, "추가");
  // The three texts land in departure, destination and fare, as Enter steps one column to the
  // right after each.
  type(window, "항구");
  type(window, "터미널");
  type(window, "5000");
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));  // leaving it posts it
  ASSERT_EQ(t.drc.recCount(), 4u);
  XB_ASSERT_OK(t.drc.goTo(4));
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("항구"));
  EXPECT_EQ(t.drc.getTrimmed("DRC22"), cp("터미널"));
  EXPECT_EQ(t.drc.getInt("DRC05"), 5000);
  EXPECT_EQ(cell(window, 3, 0), QStringLiteral("항구"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

// The Insert key adds a row as the navigator's button does, on a table
// with rows and on one whose rows are all deleted.
TEST_F(uDRCostManuTest, InsertAddsARowTypedIntoAndPostedOnAnyTable) {
  // Both passes share one table. The first adds record 4, so the second deletes four records
  // before it opens its window.
  for (const bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "every row deleted" : "three rows");
    if (emptied)
      for (uint32_t recNo = 1; recNo <= t.drc.recCount(); ++recNo) {
        XB_ASSERT_OK(t.drc.goTo(recNo));
        if (t.drc.deleted()) continue;
        XB_ASSERT_OK(t.drc.lock());
        XB_ASSERT_OK(t.drc.deleteRecord());
        XB_ASSERT_OK(t.drc.unlock());
      }
    // Deleted records are not shown, so the new row is at grid row 3 in the first pass and at row
    // 0 in the second.
    const int rows = emptied ? 0 : 3;
    TFormDRCostManu window(dir.path());
    openShown(window);
    QTest::keyClick(window.grid(), Qt::Key_Insert);
    ASSERT_EQ(window.grid()->model()->rowCount(), rows + 1);
    EXPECT_EQ(window.grid()->currentIndex(), window.grid()->model()->index(rows, 0));
    type(window, "항구");
    type(window, "부두");
    click(window, "저장");
    EXPECT_EQ(cell(window, rows, 1), QStringLiteral("부두"));
    // Deleting only marks a record and the count keeps it, so the last record is the one just
    // posted: 4 in the first pass, 5 in the second.
    XB_ASSERT_OK(t.drc.goTo(t.drc.recCount()));
    EXPECT_EQ(t.drc.getTrimmed("DRC22"), cp("부두"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
  }
}

TEST_F(uDRCostManuTest, ARowDeletedMeanwhileIsToldAndARefusedRowKeepsTheWindowOpen) {
  TFormDRCostManu window(dir.path());
  openShown(window);
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "6000");
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(deleteRoute(other.drc, 1));
  click(window, "저장");
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("삭제한 자료"))) << boxes.texts()[0].toStdString();
  // The failed post also takes the deleted route out of the grid, so row 0 now shows record 2.
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_EQ(t.drc.getInt("DRC05"), 9000);
  // A refused cell: closing tells it again and keeps the window for it.
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 3));
  // 1000 is past the distance's limit of 999 and gives the second message; the attempt to close
  // gives the third.
  type(window, "1000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // leaves the editor as it is
  click(window, "종료[Esc]");
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(boxes.texts().size(), 3);
  EXPECT_TRUE(boxes.texts()[2].contains(QStringLiteral("거리(Km)"))) << boxes.texts()[2].toStdString();
  // The cancel drops the refused cell, and with nothing left to post the window can close.
  click(window, "취소");
  click(window, "종료[Esc]");
  EXPECT_FALSE(window.isVisible());
}

TEST_F(uDRCostManuTest, ThePositionCountsInNameOrderWhenTheBoxIsTicked) {
  TFormDRCostManu window(dir.path());
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Grid row 2 is record 3. Once the box is ticked the grid is sorted by name and the position
  // follows the same route, now second of three.
  window.grid()->setCurrentIndex(window.grid()->model()->index(2, 0));  // 시청
  EXPECT_EQ(window.positionLabel()->text().toStdString(), "3 /       3");
  window.orderBox()->click();
  EXPECT_EQ(window.positionLabel()->text().toStdString(), "2 /       3");
  EXPECT_EQ(window.grid()->model()->index(0, 0).data().toString(), QStringLiteral("공항"));
}

TEST_F(uDRCostManuTest, F4AsksAndDeletesOnlyOnYes) {
  TFormDRCostManu window(dir.path());
  openShown(window);
  // No answer has been set yet, so the question counts as answered No and the row stays. No cell
  // is chosen either: F4 acts on the route the window opens on, record 1.
  QTest::keyClick(window.grid(), Qt::Key_F4);  // answered No
  EXPECT_EQ(window.grid()->model()->rowCount(), 3);
  boxes.answer(true);
  QTest::keyClick(window.grid(), Qt::Key_F4);
  EXPECT_EQ(boxes.texts().value(0),
            QStringLiteral("역전   -->   터미널\r\r확실히 삭제하겠습니까?"));
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_TRUE(t.drc.deleted());
}

}  // namespace
