// The reception search dialog: defaults, keys, choosing in the grid.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ReceptionFixture.h"
#include "common/AppContext.h"
#include "common/xModuleSettings.h"
#include "dispatch/desk/uDRDaySeek.h"

namespace {

// The fixture supplies three receptions, a fixed clock and a settings folder inside the temporary
// directory. The dialog takes its dates from that clock and its search item from that folder,
// filters the table by the typed text and leaves the chosen record number in FoundRecNo. Keys are
// sent once the window is active, because shortcuts and focus depend on it.
class uDRDaySeekTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    // The order fixes the record numbers the tests expect: 홍길동 is in records 1 and 3, 박기사 in
    // record 2. The date lies between the dialog's default dates, 2026.12.01 and 2026.12.10.
    for (const char* driver : {"홍길동", "박기사", "홍길동"})
      addRow(t.drd, {{"DRD04", std::string("2026.12.03")}, {"DRD10", cp(driver)}});
  }
  AppFolders folders() {
    AppFolders f;
    f.programLog = dir.path() / "PLOG";
    return f;
  }
  AppContext context{folders(), [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); }};
};

TEST_F(uDRDaySeekTest, OpensOnTheSavedItemAndTheMonthSoFar) {
  // Saved before the dialog is built, so that it opens on this item. The number is the button's
  // id, counted from 0.
  ASSERT_TRUE(FoundSettingSave(context.programLogFolder(), "FormDRDaySeek", 4));
  TFormDRDaySeek dialog(t.drd, context);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_TRUE(dialog.items()->button(4)->isChecked());
  EXPECT_EQ(dialog.fromDate()->text(), QStringLiteral("2026.12.01"));
  EXPECT_EQ(dialog.toDate()->text(), QStringLiteral("2026.12.10"));
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  // The Alt digits count from 1 and the button ids from 0, so Alt+2 checks button 1.
  QTest::keyClick(&dialog, Qt::Key_2, Qt::AltModifier);
  EXPECT_TRUE(dialog.items()->button(1)->isChecked());
}

TEST_F(uDRDaySeekTest, SeveralAreChosenInTheGridAndTheFilterGoesOnClose) {
  TFormDRDaySeek dialog(t.drd, context);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_5, Qt::AltModifier);
  dialog.searchBox()->setText(QStringLiteral("홍길동"));
  QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
  EXPECT_EQ(dialog.resultLabel()->text(), QStringLiteral("해당자료가 2개 존재합니다."));
  ASSERT_TRUE(dialog.grid()->isVisible());
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  // Down in the search box moves on to the second match, so Return in the grid takes record 3 and
  // not record 1.
  QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
  QTest::keyClick(dialog.grid(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FoundRecNo, 3u);
  // The table belongs to the caller, and a filter left on it would go on hiding receptions there.
  EXPECT_TRUE(t.drd.filter().empty());
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "FormDRDaySeek"), 4);
}

TEST_F(uDRDaySeekTest, AnInitialTextWithOneMatchChoosesItAtOnce) {
  ASSERT_TRUE(FoundSettingSave(context.programLogFolder(), "FormDRDaySeek", 4));
  TFormDRDaySeek dialog(t.drd, context);
  // Set before show(), because showing the dialog is what starts this search. The single match is
  // accepted without a key press.
  dialog.InitialText = QStringLiteral("박기사");
  dialog.show();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FoundRecNo, 2u);
}

TEST_F(uDRDaySeekTest, NothingFoundKeepsTheDialogOpenOnTheText) {
  TFormDRDaySeek dialog(t.drd, context);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_5, Qt::AltModifier);
  // In the filter's own syntax this text would close the quote and add a condition true for every
  // row. It has to be matched as plain text, so the expected result is no match rather than all
  // three rows.
  QTest::keyClicks(dialog.searchBox(), QStringLiteral("' .or. .T. .or. '"));
  QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
  EXPECT_EQ(dialog.resultLabel()->text(),
            QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.okButton()->isEnabled());
}

}  // namespace
