// The partner-shop register and label list windows: marks, the condition
// selection, the card print's refusal, deleting without a log row, and the
// number change through its dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "PrintFixtures.h"
#include "ShopFixture.h"
#include "common/AppContext.h"
#include "common/xChangeNo.h"
#include "common/edit/xEdit.h"
#include "customers/registers/ShopRegisterPrint.h"
#include "customers/labels/uCorpDM.h"
#include "customers/registers/uCorpRep.h"
#include "customers/registers/uCorpRepForm.h"
#include "customers/selection/uCorpScope.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"

using namespace shoptest;

namespace {

// Drives the partner-shop windows over three shops, numbers 3, 12 and 20 at records 1, 2 and 3.
// SetUp writes the shops and closes its own table, and the tests then look at the data through the
// table each window exposes. A command that opens a modal dialog blocks until it closes, so
// inNextDialog has to be called before that command. Marks are counted by comparing SLM99 with the
// window's current token, so a window that takes a new token no longer counts its earlier marks.
struct ShopRegisterWindow : ::testing::Test {
  ShopFolder f;
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return kShopClock; }};

  void SetUp() override {
    // Shop 12 has mail choice "0" and stands between two shops that do get mail, so the label list
    // has a row in the middle that it must pass over.
    const struct {
      int number;
      const char* mail;
    } shops[] = {{3, "1"}, {12, "0"}, {20, "3"}};
    for (const auto& s : shops) {
      ShopEntry e = sampleShop(s.number, cp("가게") + std::to_string(s.number));
      addShop(f.tables.slc, e);
      XB_ASSERT_OK(f.tables.slc.lock());
      XB_ASSERT_OK(f.tables.slc.setString("SLM39", s.mail));
      XB_ASSERT_OK(f.tables.slc.commit());
      XB_ASSERT_OK(f.tables.slc.unlock());
    }
    f.tables.slc.close();
  }
  // Runs `act` in the modal dialog the next command opens.
  template <typename Dialog>
  static void inNextDialog(std::function<void(Dialog&)> act) {
    // The zero timer fires once the dialog's own event loop is running. If the active modal widget
    // is of another type, the cast yields null and act is not called.
    QTimer::singleShot(0, [act] {
      if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) act(*d);
    });
  }
  static void pressEnter(ShopListWindow& w) { QTest::keyClick(w.grid(), Qt::Key_Return); }
  int marked(ShopListWindow& w) {
    uint32_t n = 0;
    EXPECT_TRUE(w.shops().countWhere("SLM99 = \"" + w.token() + "\"", &n).isOk());
    return int(n);
  }
};

TEST_F(ShopRegisterWindow, EnterTogglesAndMovesOnAndConditionsSelectAll) {
  TFormCorpRep rep(context);
  EXPECT_EQ(rep.rowCount(), 3);
  EXPECT_EQ(rep.positionText(), QStringLiteral("3 / 3"));  // on the last row
  rep.selectRecNo(1);
  // The first Enter marks record 1 and moves to 2, the second marks 2 and moves to 3, which gives
  // two marks and current record 3.
  pressEnter(rep);
  pressEnter(rep);
  EXPECT_EQ(marked(rep), 2);  // any shop, whatever its mail choice
  EXPECT_EQ(rep.currentRecNo(), 3u);

  const std::string before = rep.token();
  // F12 accepts the condition dialog as it stands, with no box ticked.
  inNextDialog<QDialog>([](QDialog& d) { QTest::keyClick(&d, Qt::Key_F12); });
  rep.SelectByConditions();
  EXPECT_NE(rep.token(), before);  // the earlier marks lapse
  EXPECT_EQ(marked(rep), 3);       // nothing ticked: every shop
  EXPECT_EQ(boxes.texts().value(0),
            QStringLiteral("전체 3개중에\n\n3개의 자료가 선택되었습니다.\n"));
}

TEST_F(ShopRegisterWindow, CardsWithoutSelectionAreRefusedAndDeleteLeavesNoLogRow) {
  TFormCorpRep rep(context);
  rep.PrintCards();
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("선택항목이 인쇄로된 자료가 없으므로")));
  EXPECT_EQ(rep.shops().filter(), "");

  rep.selectRecNo(2);
  // The yes has to be queued before DeleteShop asks its question.
  boxes.answer(true);
  rep.DeleteShop();
  // The deleted shop's row keeps its place in the file: two rows are shown, yet shop 20 is still
  // record 3.
  EXPECT_EQ(rep.rowCount(), 2);
  EXPECT_EQ(rep.currentRecNo(), 3u);  // on the next live row
  EXPECT_EQ(f.tables.slevent.recCount(), 0u);
}

TEST_F(ShopRegisterWindow, NumberChangeCarriesTheShop) {
  XB_ASSERT_OK(SLLSTTableCreate(f.dir / "SLLST.DBF"));
  XB_ASSERT_OK(SLCOMTableCreate(f.dir / "SLCOM.DBF"));
  XB_ASSERT_OK(SLCMEMTableCreate(f.dir / "SLCMEM.DBF"));
  XB_ASSERT_OK(DRHTableCreate(f.dir / "DRH.DBF"));
  XB_ASSERT_OK(DRDTableCreate(f.dir / "DRD.DBF"));
  for (const char* t : {"PLMM.DBF", "PLYQ.DBF", "PLYH.DBF", "PLYY.DBF"})
    XB_ASSERT_OK(PLTableCreate(f.dir / t));
  // The key is the shop number padded to ten characters followed by a letter. The change must
  // rewrite the number and keep the letter, so "12C" becomes "15C" with the same padding.
  addRow(f.dir / "SLLST.DBF", {{"SLLST01", std::string("        12C")}});

  TFormCorpRep rep(context);
  rep.selectRecNo(2);
  inNextDialog<TFormChangeNo>([](TFormChangeNo& d) {
    d.newNumberEdit()->SetText("15");
    d.BitBtnOKClick();
  });
  rep.ChangeNumber();
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
  // The shop is renumbered in its own row, so the record number stays 2 while SLM05 changes.
  EXPECT_EQ(rep.currentRecNo(), 2u);
  XB_ASSERT_OK(rep.shops().goTo(2));
  EXPECT_EQ(rep.shops().getString("SLM05"), shopKey(15));
  uint32_t ledger = 0;
  xb::Table sllst;
  XB_ASSERT_OK(SLLSTTableOpen(sllst, f.dir.path()));
  XB_ASSERT_OK(sllst.countWhere("SLLST01 = \"        15C\"", &ledger));
  EXPECT_EQ(ledger, 1u);
}

TEST_F(ShopRegisterWindow, LabelListSelectsOnlyShopsThatReceiveMail) {
  TFormCorpDM dm(context);
  // Column 1 shows the mail choice as text, so the rows with "1", "0" and "3" give three different
  // words in record order.
  const QStringList shown = {dm.grid()->model()->index(0, 1).data().toString(),
                             dm.grid()->model()->index(1, 1).data().toString(),
                             dm.grid()->model()->index(2, 1).data().toString()};
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("사업"), QStringLiteral("제외"), QStringLiteral("모두")}));
  dm.selectRecNo(1);
  // Three Enters starting at record 1 visit every shop. The one on shop 12 sets no mark but still
  // moves on, otherwise shop 20 would not be reached.
  for (int i = 0; i < 3; ++i) pressEnter(dm);
  EXPECT_EQ(marked(dm), 2);  // shop 12 mails nothing
  // A blank or a digit outside 0 to 3 gets the error text instead of an empty cell.
  const struct {
    const char* choice;
    const char* text;
  } cases[] = {{"0", "제외"}, {"1", "사업"}, {"2", "본사"},
               {"3", "모두"}, {" ", "오류"}, {"7", "오류"}};
  for (const auto& c : cases) EXPECT_EQ(mailChoiceText(c.choice), QString::fromUtf8(c.text));
}

TEST_F(ShopRegisterWindow, ScopeDialogPadsTheNumbersAndKeepsItsTicksOnCancel) {
  {
    // The inner block destroys this dialog, so the second one can only know the ticks from what
    // was stored.
    TFormCorpScope scope(context);
    scope.tickBox(ShopScopeKey::SLM05)->setChecked(true);
    scope.fromField(ShopScopeKey::SLM05)->SetText("1");
    scope.toField(ShopScopeKey::SLM05)->SetText("20");
    // Even a cancel builds the condition text and stores the fields, which the checks below rely
    // on.
    scope.reject();
    // The leading .T. lets every condition be appended with .and. in the same way. Both bounds are
    // padded to ten characters because SLM05 is compared as text: unpadded, "3" would sort after
    // "20".
    EXPECT_EQ(scope.ConditionFilter,
              ".T. .and. ( SLM05 >= \"         1\" ) .and. ( SLM05 <= \"        20\")");
  }
  TFormCorpScope again(context);
  EXPECT_TRUE(again.tickBox(ShopScopeKey::SLM05)->isChecked());
  EXPECT_EQ(again.toField(ShopScopeKey::SLM05)->Text(), "        20");
}

TEST_F(ShopRegisterWindow, RegisterFormChoiceIsSavedOnOk) {
  {
    TFormCorpRepForm form(context);
    EXPECT_TRUE(form.RadioButtonList->isChecked());  // no SLFORM.INI: the list
    form.RadioButtonCards->setChecked(true);
    form.accept();
  }
  // The choice is read back from the file, not from the dialog, so this proves that accept wrote
  // it.
  const ShopRegisterForm saved = readShopRegisterForm(f.programLog());
  EXPECT_EQ(saved.form, "1");
  EXPECT_EQ(saved.name, "SLPRT#C1.TXT");
}

}  // namespace
