// The loan and card book windows: their keys in browse and edit, the row
// each opens on, saving from the panel, the delete question, the limit to
// one loan or card (also with a quote in its name) and failures told.
#include <QHeaderView>
#include <QTableView>

#include "BookWindowFixture.h"
#include "books/books/uCardMain.h"
#include "books/books/uLentMain.h"
#include "common/grids/HighlightModel.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;

namespace {

// Works the loan and card windows through keys and direct calls on small tables, then checks the
// caption, position and panel, and the table on disk where rows are written or removed. Answers to
// pickers, order dialogs and delete questions are set before the call that asks, because that call
// returns only once it has been answered. The caption tells which state a window is in, and that
// state decides what a key does. The message boxes are recorded, so a test can also show that
// nothing was reported.
class LoanCardWindows : public BookWindowTest {
 protected:
  void addLoanRows() {
    addRow(
        dir / "SLLENT.DBF",
        {{"SLB01", "2024.04.01"}, {"SLB02", "2024.04"}, {"SLB03", "A"}, {"SLB11", int64_t(100)}});
    addRow(
        dir / "SLLENT.DBF",
        {{"SLB01", "2024.05.01"}, {"SLB02", "2024.05"}, {"SLB03", "B"}, {"SLB11", int64_t(200)}});
  }
  void addCards() {
    addRow(dir / "SLD.DBF", {{"SLD01", "VISA"}, {"SLD02", "1111"}});
    addRow(dir / "SLD.DBF", {{"SLD01", "MY\"CARD"}, {"SLD02", "2222"}});
    // The quoted card has one row, the second of three, so a limit to it shows 1 row and lifting
    // it shows 3.
    for (const char* card : {"VISA", "MY\"CARD", "VISA"}) {
      addRow(dir / "SLCARD.DBF", {{"SLB01", "2024.05.01"}, {"SLB03", card}, {"SLB11", int64_t(5)}});
    }
  }
};

TEST_F(LoanCardWindows, TheLoanBookOpensOnItsLastRowAndTheCardBookOnItsFirst) {
  addLoanRows();
  addRow(dir / "SLCARD.DBF", {{"SLB01", "2024.05.01"}, {"SLB03", "FIRST"}});
  addRow(dir / "SLCARD.DBF", {{"SLB01", "2024.05.02"}, {"SLB03", "LAST"}});
  TFormLentMain loan(context);
  loan.show();
  EXPECT_EQ(loan.positionText(), QStringLiteral("2 / 2"));
  // The loan panel keeps the field's blanks up to 18 characters; the card panel below shows its
  // name without them.
  EXPECT_EQ(loan.edit("SLB03")->Text(), "B" + std::string(17, ' '));  // as stored
  TFormCardMain card(context);
  card.show();
  EXPECT_EQ(card.positionText(), QStringLiteral("1 / 2"));
  EXPECT_EQ(card.edit("SLB03")->Text(), "FIRST");
  EXPECT_EQ(card.stateCaption(), QStringLiteral("자료조회"));
}

TEST_F(LoanCardWindows, KeysWorkOnlyInTheirStateAndEscCancelsOrCloses) {
  addLoanRows();
  TFormLentMain loan(context);
  loan.show();
  // Keys are sent to the window itself here and to an edit or the grid further on, since the
  // answer must suit the state and not just the focused control.
  QTest::keyClick(&loan, Qt::Key_F12);  // nothing in the loan book while browsing
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료조회"));
  QTest::keyClick(&loan, Qt::Key_F3);
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료수정"));
  QTest::keyClick(&loan, Qt::Key_F2);  // no add while changing
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료수정"));
  // Esc in an edit only ends the change and the window stays open; the Esc on the grid below,
  // while browsing, closes it.
  QTest::keyClick(loan.edit("SLB01"), Qt::Key_Escape);
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료조회"));
  QTest::keyClick(&loan, Qt::Key_F2);
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("신규입력"));
  // A new entry comes with the fixture's date already filled in.
  EXPECT_EQ(loan.edit("SLB01")->Text(), "2024.05.15");
  QTest::keyClick(loan.edit("SLB01"), Qt::Key_Escape);
  EXPECT_EQ(liveRows(dir / "SLLENT.DBF"), 2u);  // the cancelled add left no row
  QTest::keyClick(loan.grid(), Qt::Key_Escape);
  EXPECT_FALSE(loan.isVisible());
  // Closing also releases the table, not just the window.
  EXPECT_FALSE(loan.book().isOpen());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LoanCardWindows, F12SavesThePanelAsTypedWithLooseAmounts) {
  TFormLentMain loan(context);
  loan.show();
  QTest::keyClick(&loan, Qt::Key_F2);
  loan.edit("SLB02")->SetText("2024.05");
  loan.edit("SLB11")->SetText("1,500");
  // Text without digits is taken as zero and does not stop the save, while "1,500" loses its comma
  // and is stored as 1500.
  loan.edit("SLB12")->SetText("abc");
  loan.edit("SLB03")->SetText(cp("국민은행"));
  QTest::keyClick(loan.edit("SLB03"), Qt::Key_F12);
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(loan.positionText(), QStringLiteral("1 / 1"));
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / "SLLENT.DBF"));
  XB_ASSERT_OK(t.goTo(1));
  // The date was never typed in this test, so the pre-filled one must have been saved.
  EXPECT_EQ(t.getString("SLB01"), "2024.05.15");
  EXPECT_EQ(t.getTrimmed("SLB03"), cp("국민은행"));
  EXPECT_EQ(t.getInt("SLB11"), 1500);
  EXPECT_EQ(t.getInt("SLB12"), 0);
}

TEST_F(LoanCardWindows, AFailedSaveIsToldAndKeepsWhatWasTyped) {
  TFormLentMain loan(context);
  loan.show();
  // A second handle on the same table plays another user whose lock makes the save fail.
  xb::Table other;
  XB_ASSERT_OK(other.open(dir / "SLLENT.DBF"));
  const auto wait = xb::lockTimeout();
  // Shortened so that the save gives up after 50 ms. The timeout is a setting of xb and not of one
  // table, so the old value is kept and put back below.
  xb::setLockTimeout(std::chrono::milliseconds(50));
  XB_ASSERT_OK(other.lockTable());
  loan.Add();
  loan.edit("SLB03")->SetText("KEEP");
  loan.Save();
  XB_ASSERT_OK(other.unlock());
  xb::setLockTimeout(wait);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("신규입력"));
  EXPECT_EQ(loan.edit("SLB03")->Text(), "KEEP");
  // The failed add must leave no half-written row behind.
  EXPECT_EQ(liveRows(dir / "SLLENT.DBF"), 0u);
  // With the lock gone the same entry saves without retyping, which proves the window kept a
  // usable state.
  loan.Save();
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(liveRows(dir / "SLLENT.DBF"), 1u);
}

TEST_F(LoanCardWindows, DeleteAsksWithDateAndMonthAndNoKeepsTheRow) {
  addLoanRows();
  TFormLentMain loan(context);
  loan.show();
  // Set before the key press, because the question is asked while F4 is being handled.
  boxes.answer(false);
  QTest::keyClick(&loan, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Confirm);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("2024.05.01 2024.05\r\r 확실히 삭제하겠습니까 ?"));
  EXPECT_EQ(loan.stateCaption(), QStringLiteral("자료조회"));
  // After a No the window is still on the row it asked about.
  EXPECT_EQ(loan.positionText(), QStringLiteral("2 / 2"));
  boxes.answer(true);
  loan.Delete();
  EXPECT_EQ(liveRows(dir / "SLLENT.DBF"), 1u);
  // The last row is gone, so the window moves to the one that remains.
  EXPECT_EQ(loan.positionText(), QStringLiteral("1 / 1"));
}

TEST_F(LoanCardWindows, TheCardLimitTakesAQuotedNameAndF12OrClosingForgetsIt) {
  addCards();
  TFormCardMain card(context);
  card.show();
  inNextDialog([](QWidget* picker) {
    auto* grid = picker->findChild<QTableView*>();
    // VISA was added first, but the picker sorts by name and M comes before V.
    grid->setCurrentIndex(grid->model()->index(0, 0));  // by name: MY"CARD first
    QTest::keyClick(grid, Qt::Key_Return);
  });
  QTest::keyClick(&card, Qt::Key_F11);
  // The limit holds the name with its padding blanks, while the panel shows it trimmed. The quote
  // must also survive in the filter, or the single row would not be found.
  EXPECT_EQ(card.limit(), "MY\"CARD       ");
  EXPECT_EQ(card.positionText(), QStringLiteral("1 / 1"));
  EXPECT_EQ(card.edit("SLB03")->Text(), "MY\"CARD");
  // Esc in the picker means no choice, which must not be taken as an empty limit.
  pressInNextDialog(Qt::Key_Escape);  // a cancelled picker keeps the limit
  card.Limit();
  EXPECT_EQ(card.positionText(), QStringLiteral("1 / 1"));
  QTest::keyClick(&card, Qt::Key_F12);
  EXPECT_TRUE(card.limit().empty());
  // Lifting the limit widens the list around the current row, which is the second of all three.
  EXPECT_EQ(card.positionText(), QStringLiteral("2 / 3"));  // the row stays
  // Sets a limit again so that closing has something to forget; the reopened card book is back on
  // its first row with all 3 in view.
  pressInNextDialog(Qt::Key_Return);
  card.Limit();
  card.close();
  card.show();
  EXPECT_TRUE(card.limit().empty());
  EXPECT_EQ(card.positionText(), QStringLiteral("1 / 3"));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

TEST_F(LoanCardWindows, TheOrderDialogPaintsTheOrderedColumnAndKeepsTheRow) {
  addLoanRows();
  TFormLentMain loan(context);
  loan.show();
  // The pointer is used again after the order changes, so the grid has to keep the same model.
  auto* model = qobject_cast<HighlightModel*>(loan.grid()->model());
  EXPECT_EQ(model->highlightedColumn(), 0);
  inNextDialog([](QWidget* dialog) { QTest::keyClicks(dialog, "5"); });  // past the last item
  QTest::keyClick(&loan, Qt::Key_F6);
  // The digit 5 is held to the last item and gives order 2.
  EXPECT_EQ(loan.book().order(), 2);
  // The column does not follow from the order number minus one: order 2 paints column index 2,
  // while the window opened with column 0.
  EXPECT_EQ(model->highlightedColumn(), 2);
  // Changing the order must not move the user to another row, so bank B is still shown.
  EXPECT_EQ(loan.edit("SLB03")->Text(), "B" + std::string(17, ' '));  // as stored
}

}  // namespace
