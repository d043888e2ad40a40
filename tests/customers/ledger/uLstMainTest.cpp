// The cash ledger window: an entry typed and saved with its balance, the
// commands without entries, and a deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/ledger/uLstMain.h"
#include "data/tables/LedgerTables.h"

namespace {

struct LedgerWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); }};
  std::unique_ptr<TFormLstMain> form;

  void SetUp() override {
    XB_ASSERT_OK(SLLSTTableCreate(dir / "SLLST.DBF"));
    form = std::make_unique<TFormLstMain>(context);
    form->OwnerKey = "         7M";
    form->show();
  }
  TxEdit* field(const char* name) { return form->findChild<TxEdit*>(QString::fromLatin1(name)); }
  void type(int64_t price, int64_t payment, int64_t onAccount) {
    form->NewEntry();
    field("xEditLST03")->SetText("fare");
    field("xEditLST04")->SetText(std::to_string(price));
    field("xEditLST06")->SetText(std::to_string(payment));
    field("xEditLST05")->SetText(std::to_string(onAccount));
    form->SaveEntry();
  }
  int64_t lastBalance() {
    xb::Table t;
    EXPECT_TRUE(SLLSTTableOpen(t, dir.path()).isOk());
    t.setOrder("SLLST01");
    EXPECT_TRUE(t.goBottom().isOk());
    return t.getInt("SLLST07");
  }
};

TEST_F(LedgerWindow, CommandsWithoutEntriesDoNothing) {
  EXPECT_EQ(form->mode(), QStringLiteral("자료조회"));
  form->ChangeEntry();
  form->DeleteEntry();
  EXPECT_EQ(form->mode(), QStringLiteral("자료조회"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LedgerWindow, TypedEntriesKeepTheirBalanceAndADeletionAsks) {
  type(20000, 5000, 15000);
  EXPECT_EQ(form->mode(), QStringLiteral("자료조회"));
  EXPECT_EQ(field("xEditLST02")->Text(), "2024.06.01");
  type(0, 7000, 0);
  EXPECT_EQ(form->entries(), 2);
  EXPECT_EQ(lastBalance(), 8000);
  boxes.answer(true);
  form->DeleteEntry();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\r\r 확실히 삭제하겠습니까 ?")));
  EXPECT_EQ(form->entries(), 1);
  EXPECT_EQ(lastBalance(), 15000);
}

// The keyboard goes where the operator's keys go: the focus widget, or the
// window when nothing in it has the focus.
void press(QWidget* window, int key) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : window, Qt::Key(key));
}

// After F12 saves, the next keys work without a click, Enter never opens
// the statement print, and Esc while editing cancels the entry.
TEST_F(LedgerWindow, AfterASaveTheKeysWorkAndEnterPrintsNothing) {
  QApplication::setActiveWindow(form.get());
  form->activateWindow();
  type(20000, 5000, 15000);
  press(form.get(), Qt::Key_F2);
  ASSERT_EQ(form->mode(), QStringLiteral("신규입력"));
  field("xEditLST03")->SetText("toll");
  field("xEditLST04")->SetText("3000");
  press(form.get(), Qt::Key_F12);
  ASSERT_EQ(form->mode(), QStringLiteral("자료조회"));
  ASSERT_EQ(form->entries(), 2);

  int opened = 0;
  auto closeAnyDialog = [&opened] {
    QTimer::singleShot(0, [&opened] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        ++opened;
        w->close();
      }
    });
  };
  closeAnyDialog();
  press(form.get(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(opened, 0) << "Enter opened a dialog";

  press(form.get(), Qt::Key_F3);
  EXPECT_EQ(form->mode(), QStringLiteral("자료수정"));
  press(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());  // Esc while editing cancels, never closes
  EXPECT_EQ(form->mode(), QStringLiteral("자료조회"));
  boxes.answer(false);
  press(form.get(), Qt::Key_F4);
  EXPECT_EQ(boxes.shown().size(), 1u);  // the deletion asked
  press(form.get(), Qt::Key_F2);
  EXPECT_EQ(form->mode(), QStringLiteral("신규입력"));
}

}  // namespace
