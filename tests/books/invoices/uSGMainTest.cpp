// The invoice customers' register window through its keys: the first
// proposal, F12 in the number field saving it padded, leaving the field
// padding it, a refused number keeping the entry as typed (also when
// changing a customer), Esc showing the row again, deletion with its
// item lines after the question word for word; its find and order dialogs
// on a small register; F7 opening the issued-documents list.
#include <QPushButton>
#include <QTableView>

#include "BookWindowFixture.h"
#include "books/invoices/uSGFound.h"
#include "books/invoices/uSGList.h"
#include "books/invoices/uSGMain.h"
#include "books/invoices/uSGSort.h"
#include "common/grids/HighlightModel.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"

using namespace bookwindow;

namespace {

// Tests the register window over two empty tables that SetUp creates in the temporary folder. The
// rows a test needs are added before its window is built; keys then go to the grid, a field or the
// focused widget. Results are read from the window's captions and fields, from the recorded
// message boxes, and from the files opened again, so a change that only reached the screen is
// noticed. Answers to boxes and actions for dialogs must be set before the key that opens them.
class SGMainTest : public BookWindowTest {
 protected:
  void SetUp() override {
    BookWindowTest::SetUp();
    XB_ASSERT_OK(ASDOCTableCreate(dir / "ASDOC.DBF"));
    XB_ASSERT_OK(ASDOCLSTTableCreate(dir / "ASDOCLST.DBF"));
  }
  // Rows through the tables' own open, so their tags are kept.
  void addCustomer(const std::string& number, const std::string& company,
                   const std::string& date = "") {
    xb::Table t;
    XB_ASSERT_OK(ASDOCTableOpen(t, dir.path()));
    addRow(t, {{"ASDOC01", number}, {"ASDOC02", date}, {"ASDOC03", company}});
  }
  // lst01 ties the line to its customer and is given in the same ten-character padded form as
  // ASDOC01.
  void addLine(const std::string& lst01, const std::string& lst02) {
    xb::Table t;
    XB_ASSERT_OK(ASDOCLSTTableOpen(t, dir.path()));
    addRow(t, {{"LST01", lst01}, {"LST02", lst02}});
  }
  // Reads the file through a table of its own, in record order. Deleted rows still count in
  // recCount, so they are skipped one by one; getString keeps the leading blanks, which lets
  // callers check the padding.
  std::vector<std::string> storedNumbers() {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / "ASDOC.DBF").isOk());
    std::vector<std::string> numbers;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      EXPECT_TRUE(t.goTo(r).isOk());
      if (!t.deleted()) numbers.push_back(t.getString("ASDOC01"));
    }
    return numbers;
  }
  // Sends keys where a user's would go. Qt reports no focus widget while no window is active, and
  // keyClick needs a real one, hence the fallback.
  QWidget* focused(QWidget* fallback) {
    return QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
  }
};

TEST_F(SGMainTest, TheFirstProposalIsOneAndF12InTheFieldStoresItPadded) {
  TFormSGMain w(context);
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("세금계산서/거래명세서 (업체정보)"));
  QTest::keyClick(w.grid(), Qt::Key_F2);
  ASSERT_EQ(w.stateCaption(), QStringLiteral("신규입력"));
  // The proposal is shown without padding; only saving or leaving the field adds it.
  EXPECT_EQ(w.edit("ASDOC01")->Text(), "1");
  w.edit("ASDOC03")->SetText(cp("가나상사"));
  // The key goes straight to the field, which has not lost the focus, so the save itself has to
  // pad "1" to nine blanks and the digit.
  QTest::keyClick(w.edit("ASDOC01"), Qt::Key_F12);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(storedNumbers(), std::vector<std::string>{"         1"});
  EXPECT_EQ(w.positionText(), QStringLiteral("1 / 1"));
  EXPECT_EQ(w.edit("ASDOC01")->Text(), "         1");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SGMainTest, LeavingTheNumberPadsItAndARefusedNumberKeepsTheEntry) {
  addCustomer("         5", "A");
  TFormSGMain w(context);
  w.show();
  w.activateWindow();
  QApplication::setActiveWindow(&w);  // focus moves only in the active window
  QTest::keyClick(w.grid(), Qt::Key_F2);
  // One past the stored 5.
  EXPECT_EQ(w.edit("ASDOC01")->Text(), "6");
  // The bare "5" differs from the stored text until it is padded, so the duplicate is only caught
  // if the padded form is compared.
  w.edit("ASDOC01")->SetText("5");
  w.edit("ASDOC04")->setFocus();  // leaves the number field
  EXPECT_EQ(w.edit("ASDOC01")->Text(), "         5");
  w.edit("ASDOC03")->SetText(cp("다라상사"));
  QTest::keyClick(focused(&w), Qt::Key_F12);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(
      boxes.shown()[0].text,
      QStringLiteral("이미 존재하는 관리번호입니다.\r관리번호는 중복해서 입력이 불가능합니다."));
  EXPECT_EQ(w.stateCaption(), QStringLiteral("신규입력"));
  EXPECT_EQ(w.edit("ASDOC03")->Text(), cp("다라상사"));
  EXPECT_EQ(storedNumbers().size(), 1u);

  // The refused entry is still open, so a new number and F12 are enough; no second F2 is needed,
  // and the company typed earlier goes with it.
  w.edit("ASDOC01")->SetText("7");
  QTest::keyClick(focused(&w), Qt::Key_F12);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(storedNumbers(), (std::vector<std::string>{"         5", "         7"}));
}

TEST_F(SGMainTest, AChangeToATakenNumberIsRefusedAndEscShowsTheRowAgain) {
  addCustomer("         1", "A");
  addCustomer("         2", "B");
  TFormSGMain w(context);
  w.show();
  // The window opens on the last row, so F3 edits customer 2 and typing 1 collides with customer
  // 1.
  QTest::keyClick(w.grid(), Qt::Key_F3);
  ASSERT_EQ(w.stateCaption(), QStringLiteral("자료수정"));
  w.edit("ASDOC01")->SetText("1");
  w.edit("ASDOC03")->SetText("B2");
  QTest::keyClick(focused(&w), Qt::Key_F12);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료수정"));
  // While editing, Esc drops the typed 1 and B2 and reads the row back; the window must stay open.
  QTest::keyClick(focused(&w), Qt::Key_Escape);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(w.edit("ASDOC01")->Text(), "         2");
  EXPECT_EQ(w.edit("ASDOC03")->Text(), "B");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(storedNumbers(), (std::vector<std::string>{"         1", "         2"}));
}

TEST_F(SGMainTest, DeletionAsksAndTakesTheCustomersLinesOnly) {
  // Numbers 1 and 10 share a digit, so a loose match on the number when deleting customer 1 would
  // also take customer 10's line.
  addCustomer("         1", "A");
  addCustomer("        10", "B");
  addLine("         1", "1");
  addLine("        10", "1");
  TFormSGMain w(context);
  w.show();
  ASSERT_EQ(w.edit("ASDOC01")->Text(), "        10");  // opens on the last row
  QTest::keyClick(w.grid(), Qt::Key_Up);
  ASSERT_EQ(w.edit("ASDOC01")->Text(), "         1");
  // With no answer set beforehand the question counts as No. Both presses ask, which gives the two
  // boxes below; the second is the one that deletes.
  QTest::keyClick(w.grid(), Qt::Key_F4);  // answered No
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].kind, MessageKind::Confirm);
  EXPECT_EQ(boxes.shown()[1].text,
            QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객의 정보와 "
                           "거래내역까지 모두 삭제됩니다."));
  EXPECT_EQ(storedNumbers(), std::vector<std::string>{"        10"});
  EXPECT_EQ(liveRows(dir / "ASDOCLST.DBF"), 1u);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  // The deleted row no longer counts in the position, although a dBASE file keeps it until it is
  // packed.
  EXPECT_EQ(w.positionText(), QStringLiteral("1 / 1"));
}

TEST_F(SGMainTest, FindSearchesTheChosenFieldAndSortRepaintsTheIndexColumn) {
  addCustomer("         1", cp("나나상사"), "2024.01.02");
  addCustomer("         2", cp("가가상사"));
  addCustomer("         3", cp("다다상사"), "2024.03.04");
  // The find dialog works on this very table object, so a hit shows as its current record.
  xb::Table customers;
  XB_ASSERT_OK(ASDOCTableOpen(customers, dir.path()));
  {
    TFormSGFound find(customers, context.programLogFolder());
    find.show();
    // Item 1 searches the date: "2024.03" fits only 2024.03.04 in record 3, as record 1 is in
    // January and record 2 has no date.
    find.ChooseItem(1);
    find.SetSearchText(QStringLiteral("2024.03"));
    find.Search();
    EXPECT_EQ(customers.recNo(), 3u);
    EXPECT_EQ(find.resultText(), QStringLiteral("3, 2024.03.04, 다다상사"));
    find.close();
  }
  // The chosen item outlives the dialog, kept in the program's log folder under the name SGFound.
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "SGFound"), 1);

  TFormSGMain w(context);
  w.show();
  // The cast is unchecked: the grid's model has to be a HighlightModel itself, not a proxy around
  // one.
  auto* model = static_cast<HighlightModel*>(w.grid()->model());
  EXPECT_EQ(model->highlightedColumn(), 0);
  // Key 2 in the order dialog picks the company order. The highlight moves from column 0 to 3, and
  // 가가상사, stored second, comes first.
  inNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_2); });
  QTest::keyClick(w.grid(), Qt::Key_F6);
  EXPECT_EQ(w.customers().order(), 2);
  EXPECT_EQ(model->highlightedColumn(), 3);
  EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("가가상사"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SGMainTest, F7OpensTheIssuedDocumentsList) {
  addCustomer("         1", cp("가나상사"));
  addLine("         1", "1");
  TFormSGMain w(context);
  w.show();
  QString shown;
  inNextDialog([&shown](QWidget* dialog) {
    // The title is kept only for the right window type, but Esc is sent to whatever opened, so a
    // wrong dialog fails the comparison instead of staying open.
    if (qobject_cast<TFormSGList*>(dialog)) shown = dialog->windowTitle();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::keyClick(w.grid(), Qt::Key_F7);
  EXPECT_EQ(shown, QStringLiteral("발행내역(전체)"));
}

TEST_F(SGMainTest, TheItemsButtonOpensTheCurrentCustomersLinesAndIsOffWhileEditing) {
  addCustomer("         1", cp("가나상사"));
  TFormSGMain w(context);
  w.show();
  auto* items = w.findChild<QPushButton*>(QStringLiteral("BitBtnItems"));
  ASSERT_NE(items, nullptr);
  EXPECT_TRUE(items->isEnabled());
  QString shown;
  // Takes the title, which ends in the current customer's company, then closes the window with F12
  // so that the test can go on.
  inNextDialog([&shown](QWidget* dialog) {
    shown = dialog->windowTitle();
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  items->click();
  EXPECT_EQ(shown, QStringLiteral("세금계산서/거래명세서 - 가나상사"));
  // F2 starts a new entry, and the button must go off with it.
  QTest::keyClick(w.grid(), Qt::Key_F2);
  EXPECT_FALSE(items->isEnabled());
}

}  // namespace
