// The shop's other details: an empty sheet for a shop without a row, the
// first save appending the owner's row, values cut to 20 bytes on a
// character boundary, the exclusive table refusing a second PC, captions.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestText.h"
#include "customers/shops/OtherDetails.h"
#include "data/tables/LedgerTables.h"
#include "platform/IniFile.h"

class OtherDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SLCOMTableCreate(dir.path() / "SLCOM.DBF").isOk()); }
  TempDir dir;
};

TEST_F(OtherDetailsTest, AShopWithoutARowOpensEmptyAndTheFirstSaveAppendsIt) {
  OtherDetailValues typed;
  typed[0] = "P4";
  typed[13] = cp("가") + std::string(19, 'x') + "y";  // 22 bytes: cut before "y"
  typed[5] = std::string(19, 'a') + cp("나");         // the Hangul does not fit whole
  {
    OtherDetailSheet sheet;
    ASSERT_TRUE(sheet.open(dir.path(), "0000000012C").isOk());
    for (const std::string& v : sheet.values()) EXPECT_EQ(v, "");
    ASSERT_TRUE(sheet.save(typed).isOk());
  }
  OtherDetailSheet again;
  ASSERT_TRUE(again.open(dir.path(), "0000000012C").isOk());
  EXPECT_EQ(again.values()[0], "P4");
  EXPECT_EQ(again.values()[13], cp("가") + std::string(18, 'x'));
  EXPECT_EQ(again.values()[5], std::string(19, 'a'));
  ASSERT_TRUE(again.save(again.values()).isOk());  // a second save keeps one row
  again.close();
  xb::Table t;
  ASSERT_TRUE(t.open(dir.path() / "SLCOM.DBF").isOk());
  EXPECT_EQ(t.recCount(), 1u);
  ASSERT_TRUE(t.goTop().isOk());
  EXPECT_EQ(t.getTrimmed("SLCOM01"), "0000000012C");
}

TEST_F(OtherDetailsTest, WhileOneSheetIsOpenAnotherIsToldAndWritesNothing) {
  OtherDetailSheet first;
  ASSERT_TRUE(first.open(dir.path(), "0000000001C").isOk());
  OtherDetailSheet second;
  const xb::Status s = second.open(dir.path(), "0000000002C");
  EXPECT_FALSE(s.isOk());
  EXPECT_FALSE(s.message().isEmpty());
  EXPECT_FALSE(second.isOpen());
  OtherDetailValues typed;
  typed[0] = "X";
  EXPECT_FALSE(second.save(typed).isOk());
  first.close();
  xb::Table t;
  ASSERT_TRUE(t.open(dir.path() / "SLCOM.DBF").isOk());
  EXPECT_EQ(t.recCount(), 0u);
}

TEST_F(OtherDetailsTest, CaptionsHaveTheirDefaultsAndKeepWhatOkWrote) {
  const auto log = dir.path() / "LOG";
  OtherDetailValues captions = loadOtherDetailCaptions(log);
  EXPECT_EQ(captions[0], "Computer");
  EXPECT_EQ(captions[8], "CD Drive");
  EXPECT_EQ(captions[13], "ETC(4)");
  captions[3] = cp("모니터장비");
  ASSERT_TRUE(saveOtherDetailCaptions(log, captions));
  EXPECT_EQ(IniFile(log / "SLCOM.INI").readString("FORM", "FLD05", ""), cp("모니터장비"));
  EXPECT_EQ(loadOtherDetailCaptions(log), captions);
}
