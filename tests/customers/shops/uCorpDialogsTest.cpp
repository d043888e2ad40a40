// The shop card's search, sort and all-shops windows: the sort keys, order
// 7 counting only shops with a branch postcode and surviving a close, the
// quick search returning one hit at once and as high as its items while
// typing, and the all-shops list deleting with its change log and staying
// on the next row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "ShopFixture.h"
#include "common/AppContext.h"
#include "common/grids/HighlightModel.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "customers/shops/uCorpAll.h"
#include "customers/shops/uCorpMain.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/shops/uCorpSort.h"
#include "platform/Paths.h"

using namespace shoptest;

struct ShopDialogs : ::testing::Test {
  ShopFolder f;
  ScriptedMessageBoxes boxes;
  // The clock handed to the windows is fixed, so any date they take from the context is the same
  // on each run.
  AppContext context{resolveAppFolders(), [] { return kShopClock; }};

  void SetUp() override {
    ShopEntry a = sampleShop(1, cp("가"));
    ShopEntry b = sampleShop(2, cp("나"));
    ShopEntry c = sampleShop(3, cp("다"));
    // Only shops 1 and 3 get a branch postcode, which is why order seven counts two of the three.
    a.branchZip = "111-111";
    c.branchZip = "222-222";
    for (const ShopEntry& e : {a, b, c}) addShop(f.tables.slc, e);
  }
  // Presses `key` in the modal dialog the next command opens.
  static void pressInNextDialog(Qt::Key key) {
    // A modal dialog blocks its caller, so the key press has to be queued before the command that
    // opens it. The timer then fires inside the dialog's own event loop. If no modal window is
    // open by then, nothing is pressed.
    QTimer::singleShot(0, [key] {
      if (QWidget* dialog = QApplication::activeModalWidget()) QTest::keyClick(dialog, key);
    });
  }
};

TEST_F(ShopDialogs, SortKeysSelectTheirOrderAndClose) {
  // A key both selects the order and closes the window with Accepted. Keys 8, 9 and C share the
  // order SLM31.
  const struct {
    Qt::Key key;
    const char* tag;
  } cases[] = {{Qt::Key_1, "SLM01"}, {Qt::Key_3, "SLM05"}, {Qt::Key_8, "SLM31"},
               {Qt::Key_9, "SLM31"}, {Qt::Key_C, "SLM31"}, {Qt::Key_7, "SLM21"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    TFormCorpSort sort(f.tables.slc);
    sort.show();
    QTest::keyClick(&sort, c.key);
    EXPECT_FALSE(sort.isVisible());
    EXPECT_EQ(sort.result(), QDialog::Accepted);
    EXPECT_EQ(f.tables.slc.orderName(), c.tag);
  }
}

TEST_F(ShopDialogs, OrderSevenCountsBranchPostcodesAndReopensOnItsLastShop) {
  // The card is built from the context alone and works with handles of its own, so the fixture's
  // are closed first.
  f.tables.close();
  {
    TFormCorpMain card(context, ShopCardLinks{});
    card.show();
    pressInNextDialog(Qt::Key_7);
    card.SortShops();
    EXPECT_EQ(card.findChild<QLabel*>("StaticTextLAST")->text(), QStringLiteral("사업부순"));
    EXPECT_TRUE(card.findChild<QLabel*>("StaticTextRec")->text().endsWith(" / 2"));
    card.close();
  }
  TFormCorpMain card(context, ShopCardLinks{});
  card.show();
  // Nobody chose an order in this second card, so a total of 2 shows that order seven outlived the
  // first one. Shop 3 comes last in it, as 222-222 sorts after 111-111.
  EXPECT_EQ(card.findChild<QLabel*>("StaticTextRec")->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(card.findChild<TxEdit*>("xEditSLM05")->Text(), shopKey(3));
}

TEST_F(ShopDialogs, QuickSearchReturnsASingleHitAtOnceAndRemembersItsItem) {
  // Item 2 is the number search. Storing it beforehand makes the window start on it, so the text
  // "3" is looked up as a number and not as a name.
  FoundSettingSave(paths::programLogFolder(), "slCorpSeek", 2);
  TFormCorpSeek seek(context);
  // With SeekText set, exec() searches by itself and returns on a single hit; no key is pressed
  // here.
  seek.SeekText = "3";
  ASSERT_EQ(seek.exec(), QDialog::Accepted);
  EXPECT_EQ(seek.ResultRecNo, 3u);
  EXPECT_EQ(seek.ResultNumber, shopKey(3));
  EXPECT_EQ(FoundSettingLoad(paths::programLogFolder(), "slCorpSeek"), 2);

  TFormCorpSeek list(context);
  list.show();
  EXPECT_EQ(list.height(), 130);  // typing: no list below the items
  // Item 0 searches the names. None of 가, 나 and 다 contains the text, so the answer is the "not
  // found" line.
  list.SetItem(0);
  list.SetSearchText(cp("식"));
  list.RunQuickSearch();
  EXPECT_EQ(list.resultText(), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  // Blanks alone get a message of their own, different from the one for a search without a hit.
  list.SetSearchText("      ");
  list.RunQuickSearch();
  EXPECT_EQ(list.resultText(),
            QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"));
  list.reject();
}

TEST_F(ShopDialogs, AllShopsListDeletesWithItsLogAndStaysOnTheNextRow) {
  f.tables.slc.setOrder("SLM05");
  // The list starts from the cursor it is given: row 2 in number order, hence "2 / 3" below.
  XB_ASSERT_OK(f.tables.slc.goTo(2));
  TFormCorpAll list(context, f.tables);
  list.show();
  auto* model = qobject_cast<HighlightModel*>(list.grid()->model());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->highlightedColumn(), 2);  // SLM05, the number order
  EXPECT_EQ(list.positionText(), QStringLiteral("2 / 3"));
  // The answer is queued first, because DeleteShop() asks its question before it returns.
  boxes.answer(true);
  list.DeleteShop();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고 "
                           "관련된\r정보는 변동이 없습니다.\r\r"));
  // The list shares the fixture's tables, so its cursor can be read here. Shop 3 has moved up into
  // the deleted shop's place, which is why the position stays 2 while the total drops to 2.
  EXPECT_EQ(f.tables.slc.getString("SLM05"), shopKey(3));
  EXPECT_EQ(list.positionText(), QStringLiteral("2 / 2"));
  EXPECT_EQ(f.tables.slevent.recCount(), 1u);
}
