// The other-details sheet offscreen: caption and starred labels, OK saving
// under the owner key, a caption changed in the settings dialog shown at
// once, and a second sheet told the table is in use.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/shops/uSLCom.h"
#include "customers/shops/uSLComSet.h"
#include "data/tables/LedgerTables.h"

// Opens the detail sheet on a fresh SLCOM table and follows typed values and changed captions from
// one dialog to the next. SetUp creates the table, and each test passes an owner key to the sheet,
// types into its fields and calls accept() in place of the OK button. Only one sheet can hold the
// table at a time, so tests that need a second usable dialog close the first by ending its scope.
struct OtherDetailWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return QDateTime(); }};

  void SetUp() override {
    ASSERT_TRUE(SLCOMTableCreate(context.dataFolder() / "SLCOM.DBF").isOk());
  }
};

TEST_F(OtherDetailWindow, OkSavesUnderTheOwnerKeyAndTheNextSheetShowsIt) {
  {
    // The trailing blanks of the shop name are expected to be gone from the window title.
    TFormSLCom sheet(context, "0000000007C", cp("가나식당  "));
    ASSERT_TRUE(sheet.ready());
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("기타내역 ( 가나식당 )"));
    EXPECT_EQ(sheet.StaticText[0]->text(), QStringLiteral("*Computer"));
    // The star ends between these two captions: index 11 still has it, index 12 has a blank in its
    // place.
    EXPECT_EQ(sheet.StaticText[11]->text(), QStringLiteral("*ETC(2)"));
    EXPECT_EQ(sheet.StaticText[12]->text(), QStringLiteral(" ETC(3)"));
    sheet.xEditSLCOM[2]->SetText("7200rpm");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  TFormSLCom again(context, "0000000007C", "x");
  ASSERT_TRUE(again.ready());
  EXPECT_EQ(again.xEditSLCOM[2]->Text(), "7200rpm");
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(OtherDetailWindow, ACaptionChangedInTheDialogIsShownStarred) {
  {
    TFormSLComSet settings(context.programLogFolder());
    EXPECT_EQ(settings.xEditF[3]->Text(), "VideoCard");
    settings.xEditF[3]->SetText(cp("그래픽카드12"));
    settings.accept();
  }
  TFormSLCom sheet(context, "0000000007C", "x");
  EXPECT_EQ(sheet.StaticText[3]->text(), QStringLiteral("*그래픽카드12"));
}

TEST_F(OtherDetailWindow, ASecondSheetIsToldTheTableIsInUseAndCannotSave) {
  TFormSLCom first(context, "0000000001C", "a");
  // The first sheet stays alive to the end of the test, which is what keeps the table in use.
  ASSERT_TRUE(first.ready());
  TFormSLCom second(context, "0000000002C", "b");
  EXPECT_FALSE(second.ready());
  ASSERT_EQ(boxes.shown().size(), 1u);
  // Something is typed so that accept() has a value to save; it must still not end as Accepted.
  second.xEditSLCOM[0]->SetText("X");
  second.accept();
  EXPECT_NE(second.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.shown().size(), 2u);  // the refused save is told too
}
