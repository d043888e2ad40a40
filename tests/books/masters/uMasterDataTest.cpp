// The bank, loan and card master windows: add, change and delete through
// the keys, the delete question word for word, Esc cancelling an add or
// closing, blank amounts stored as 0, and equal names kept apart.
#include <QTableView>

#include "BookWindowFixture.h"
#include "books/masters/uMasterData.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;

namespace {

// One window class serves banks, cards and loans; the form description passed to its constructor
// decides which. The tests find the edits by field name, act through keys or through Add and Save,
// and then compare the state caption, the message boxes and the rows in the file.
class MasterWindows : public BookWindowTest {};

TEST_F(MasterWindows, AddChangeAndDeleteAnswerToTheirKeys) {
  TFormMasterData w(context, bankDataForm());
  w.show();
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  // The second round can start with F2 only because F12 has brought the window back to browsing.
  for (const char* name : {"KB", "KB"}) {  // equal names are both kept
    QTest::keyClick(w.grid(), Qt::Key_F2);
    EXPECT_EQ(w.stateCaption(), QStringLiteral("신규입력"));
    w.edit("SLG01")->SetText(name);
    w.edit("SLG02")->SetText(cp("본점통장"));
    QTest::keyClick(w.edit("SLG01"), Qt::Key_F12);
  }
  EXPECT_EQ(liveRows(dir / "SLG.DBF"), 2u);
  QTest::keyClick(w.grid(), Qt::Key_F3);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료수정"));
  EXPECT_EQ(w.edit("SLG01")->Text(), "KB");  // trimmed into the panel
  // Only the current one of the two KB rows becomes NH, and that is the row F4 then deletes,
  // leaving one.
  w.edit("SLG01")->SetText("NH");
  QTest::keyClick(w.edit("SLG01"), Qt::Key_F12);
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Confirm);
  // Unlike the panel, the question keeps the blanks that fill each field.
  EXPECT_EQ(boxes.shown()[0].text, cp949::toQString(cp("NH                 본점통장            "
                                                       "\r\r 확실히 삭제하겠습니까 ?")));
  EXPECT_EQ(liveRows(dir / "SLG.DBF"), 1u);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
}

TEST_F(MasterWindows, EscDiscardsANewRowAndThenClosesTheWindow) {
  TFormMasterData w(context, cardDataForm());
  w.show();
  w.Add();
  w.edit("SLD01")->SetText("VISA");
  QTest::keyClick(w.edit("SLD01"), Qt::Key_Escape);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_TRUE(w.isVisible());
  // Starting an entry and typing into it must leave no row behind.
  EXPECT_EQ(liveRows(dir / "SLD.DBF"), 0u);
  // The same key now closes the window, as nothing is being edited. The result is Accepted,
  // although a plain QDialog rejects on Esc.
  QTest::keyClick(w.grid(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(MasterWindows, ANewLoanWithBlankAmountsStoresZero) {
  TFormMasterData w(context, lentDataForm());
  w.show();
  w.Add();
  w.edit("SLL01")->SetText("LOAN");
  w.edit("SLL05")->SetText("");
  w.edit("SLL06")->SetText("");
  w.Save();
  // A separate table reads the file, so the zeros are the stored ones.
  xb::Table sll;
  XB_ASSERT_OK(sll.open(dir / "SLL.DBF"));
  XB_ASSERT_OK(sll.goTo(1));
  EXPECT_EQ(sll.getInt("SLL05"), 0);
  EXPECT_EQ(sll.getInt("SLL06"), 0);
  // Asks only for a 0 somewhere in the text, leaving its layout open.
  EXPECT_EQ(w.edit("SLL05")->Text().find('0') != std::string::npos, true);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
