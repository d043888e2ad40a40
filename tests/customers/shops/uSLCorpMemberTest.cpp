// The employees window offscreen: add and save with the next number, the
// commands doing nothing without a current employee, delete after Yes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/shops/uSLCorpMember.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopTables.h"

// Runs the employees window through its commands directly, without showing it, and checks its
// labels, its grid and the tables behind it. SetUp creates both SLM and SLCMEM, because saving an
// employee also leaves a row in SLM. A test builds the window for one shop, then goes through Add,
// Save, Cancel and Delete in the order a user would.
struct EmployeeWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return QDateTime(QDate(2024, 6, 1), QTime()); }};

  void SetUp() override {
    XB_ASSERT_OK(SLMTableCreate(context.dataFolder() / "SLM.DBF"));
    XB_ASSERT_OK(SLCMEMTableCreate(context.dataFolder() / "SLCMEM.DBF"));
  }
  // The shop number is padded on the left to ten characters, the same form the employee numbers
  // take.
  EmployeeShop shop() { return {"         5", cp("가나식당"), "", "", "", "", ""}; }
};

TEST_F(EmployeeWindow, WithoutAnEmployeeChangeAndDeleteDoNothing) {
  TFormSLCorpMember form(context, shop());
  ASSERT_TRUE(form.ready());
  EXPECT_EQ(form.LabelMode->text(), QStringLiteral("자료조회"));
  form.Change();
  EXPECT_FALSE(form.editing());
  form.Delete();
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(EmployeeWindow, AnAddedEmployeeIsSavedWithTheNextNumberAndDeletedAfterYes) {
  TFormSLCorpMember form(context, shop());
  form.Add();
  EXPECT_EQ(form.LabelMode->text(), QStringLiteral("신규입력"));
  EXPECT_EQ(form.xEditSLCMem01->Text(), "         1");
  form.xEditSLCMem01->SetText("7");
  // Setting the text from code does not count as leaving the field, so the signal is emitted by
  // hand.
  emit form.xEditSLCMem01->editingFinished();  // leaving the field pads it
  EXPECT_EQ(form.xEditSLCMem01->Text(), "         7");
  // Back to 1 before saving, so that the next Add offers 2.
  form.xEditSLCMem01->SetText("1");
  form.xEditSLCMem04->SetText(cp("홍길동"));
  form.Save();
  EXPECT_FALSE(form.editing());
  ASSERT_EQ(form.Grid->rowCount(), 1);
  EXPECT_EQ(form.LabelCount->text(), QStringLiteral("1"));
  form.Add();
  EXPECT_EQ(form.xEditSLCMem01->Text(), "         2");
  // Leaves the pending entry, so that Delete applies to the saved employee.
  form.Cancel();
  boxes.answer(true);
  form.Delete();
  EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("확실히 삭제하겠습니까 ?\r\r")});
  EXPECT_EQ(form.Grid->rowCount(), 0);
  xb::Table slm;
  XB_ASSERT_OK(slm.open(context.dataFolder() / "SLM.DBF"));
  // Deleting removes the employee from the grid but not the row that saving wrote to SLM.
  EXPECT_EQ(slm.recCount(), 1u);  // the mirror stays
}
