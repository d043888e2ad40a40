// The shop card's settings: defaults of a missing file, OK writing all
// thirteen keys, Cancel writing nothing, and "Y" as the only yes.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "TempDir.h"
#include "TestText.h"
#include "common/edit/xEdit.h"
#include "customers/shops/ShopSettings.h"
#include "customers/shops/uCorpMainSet.h"
#include "platform/IniFile.h"

TEST(ShopSettings, AMissingFileShowsTheDefaultsAndOkWritesThem) {
  TempDir dir;
  ProgramFolderOverride home(dir.path());
  const auto log = dir.path() / "LOG";
  {
    TFormCorpMainSet dialog(log);
    EXPECT_TRUE(dialog.CheckBoxDup01->isChecked());
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(dialog.CheckBoxHan[i]->isChecked());
      EXPECT_FALSE(dialog.CheckBoxChk[i]->isChecked());
      EXPECT_EQ(dialog.xEditFLD[i]->Text(), cp("기타사항-") + std::to_string(i + 1));
    }
    // One box is changed before Cancel, so there is something that could wrongly be written. The
    // missing file then shows that nothing was.
    dialog.CheckBoxHan[1]->setChecked(false);
    dialog.reject();
  }
  EXPECT_FALSE(std::filesystem::exists(log / "CORPMAIN.INI"));  // Cancel writes nothing
  {
    TFormCorpMainSet dialog(log);
    // Index 1 is the second line on screen, whose keys end in 43 and not 42: the lines map to 41,
    // 43, 42, 44.
    dialog.CheckBoxChk[1]->setChecked(true);
    dialog.xEditFLD[1]->SetText(cp("메모"));
    dialog.accept();
  }
  IniFile ini(log / "CORPMAIN.INI");
  // One DUP01 and four each of HAN, CHK and FLD make thirteen. Only two values were changed, yet
  // OK writes them all.
  for (const char* key : {"DUP01", "HAN41", "HAN43", "HAN42", "HAN44", "CHK41", "CHK43", "CHK42",
                          "CHK44", "FLD41", "FLD43", "FLD42", "FLD44"})
    EXPECT_TRUE(ini.keyExists("SET", key)) << key;
  EXPECT_EQ(ini.readString("SET", "CHK43", ""), "Y");
  const CorpMainSettings s = loadCorpMainSettings(log);
  EXPECT_EQ(s.lineCaption(1), cp("메모"));
  // A line whose caption box is not ticked shows its number instead of its text.
  EXPECT_EQ(s.lineCaption(0), " 1");
}

TEST(ShopSettings, OnlyYCountsAsYes) {
  TempDir dir;
  const auto log = dir.path() / "LOG";
  IniFile ini(log / "CORPMAIN.INI");
  std::filesystem::create_directories(log);
  // DUP01 and the HAN boxes are ticked when the file is missing. Getting false for "y" and "1"
  // therefore proves that the stored value was read and refused, not replaced by the default.
  ASSERT_TRUE(ini.writeString("SET", "DUP01", "y"));
  ASSERT_TRUE(ini.writeString("SET", "HAN42", "1"));
  ASSERT_TRUE(ini.writeString("SET", "CHK44", "Y"));
  const CorpMainSettings s = loadCorpMainSettings(log);
  EXPECT_FALSE(s.dupCheck);
  EXPECT_FALSE(s.hangul[2]);  // HAN42 is the third line on screen
  EXPECT_TRUE(s.ownCaption[3]);
  // No FLD44 was written, so the ticked line falls back to its default text.
  EXPECT_EQ(s.lineCaption(3), cp("기타사항-4"));
}
