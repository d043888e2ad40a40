// The number-change dialog over a small register: the red results, the
// accepted number, where the register stands, the stored check box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "RegisterFixture.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/xChangeNo.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "platform/table/Table.h"

namespace {

// Runs the number-change dialog over a two-row register, where the number order and the name order
// differ. Each test puts the table on a row, opens the dialog through open() and presses its
// buttons by call or key. The dialog shares the test's table, so a check can see whether it left
// the sort order as it was.
struct ChangeNoDialog : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  AppContext context{resolveAppFolders()};
  std::filesystem::path dbf = dir / "REG.DBF";
  xb::Table table;

  void SetUp() override {
    buildRegister(dbf, {{"1", "이"}, {"5", "가"}});
    XB_ASSERT_OK(table.open(dbf));
    table.setOrder("SLM02");  // 가 2, 이 1
  }
  // The table must stand on the row before the old number is read from it, and the dialog's fields
  // are filled before show(). It is shown without blocking, so tests can go on using it directly.
  std::unique_ptr<TFormChangeNo> open(uint32_t recNo) {
    XB_EXPECT_OK(table.goTo(recNo));
    auto form = std::make_unique<TFormChangeNo>(context);
    form->Table = &table;
    form->KeyTag = "SLM05";
    form->OldNumber = table.getString("SLM05");
    form->show();
    return form;
  }
};

TEST_F(ChangeNoDialog, RefusesBlankAndTakenNumbersAndStaysOpen) {
  auto form = open(2);
  EXPECT_EQ(form->StartRecNo, 2u);
  EXPECT_EQ(form->NextRecNo, 1u);  // 이 follows 가 in name order
  form->BitBtnOKClick();
  EXPECT_EQ(form->resultText(),
            QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다."));
  // 5 is the number record 2 itself has, so a row's own present number counts as taken too.
  form->newNumberEdit()->setText(QStringLiteral("5"));
  QTest::keyClick(form->newNumberEdit(), Qt::Key_F12);
  EXPECT_EQ(form->resultText(),
            QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다."));
  EXPECT_TRUE(form->isVisible());
  // Rejected is also 0, so only together with the visible window does this show that the dialog is
  // still waiting.
  EXPECT_EQ(form->result(), 0);
  // The numbers are under SLM05, yet the table is back in name order after the check.
  EXPECT_EQ(table.orderName(), "SLM02");
}

TEST_F(ChangeNoDialog, AcceptsAFreeNumberRightAligned) {
  auto form = open(1);
  EXPECT_EQ(form->StartRecNo, 1u);
  // No row follows 이, so the next record falls back to the row itself.
  EXPECT_EQ(form->NextRecNo, 1u);  // the last row in name order
  form->newNumberEdit()->setText(QStringLiteral("12"));
  form->BitBtnOKClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // Numbers are compared as text of ten characters: two digits get eight blanks in front.
  EXPECT_EQ(form->NewNumber, "        12");
  EXPECT_EQ(table.orderName(), "SLM02");
}

TEST_F(ChangeNoDialog, CancelStoresTheCheckBoxForTheNextTime) {
  auto form = open(2);
  EXPECT_FALSE(form->moveBox()->isChecked());
  form->moveBox()->setChecked(true);
  // The check box is stored on cancelling as well as on accepting, which the second half tests
  // with the box cleared.
  form->reject();
  EXPECT_TRUE(form->NewNumber.empty());
  EXPECT_TRUE(form->MoveToNext);
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "xChangeNo"), 1);
  auto again = open(2);
  EXPECT_TRUE(again->moveBox()->isChecked());
  again->moveBox()->setChecked(false);
  again->newNumberEdit()->setText(QStringLiteral("9"));
  again->BitBtnOKClick();
  EXPECT_FALSE(again->MoveToNext);
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "xChangeNo"), 0);
}

}  // namespace
