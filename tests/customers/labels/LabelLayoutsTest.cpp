// The label layouts and SLDM.INI.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestText.h"
#include "common/xModuleText.h"
#include "customers/labels/LabelLayouts.h"
#include "platform/IniFile.h"

namespace {

// Loading starts from the built-in layouts and lays over them the values found in SLDM.INI, where
// each layout has a section named by its code. Values stay text, so an empty or decimal entry
// survives loading as it was written. The chosen paper number is kept apart in the SET section.
// The tests write and read the file through their own IniFile on the same path.
class LabelLayouts : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path log = dir / "LOG";
  // The members build on each other in this order: the folder, the log path inside it, then the
  // file.
  IniFile ini{log / "SLDM.INI"};
};

TEST_F(LabelLayouts, BuiltInsWithoutAFile) {
  const PaperTable t = LoadPaperTable(log);
  EXPECT_TRUE(std::filesystem::is_directory(log));
  // The table counts from 0 and paper numbers from 1, so t[8] is paper 9.
  EXPECT_EQ(t[0].Code, "L25");
  EXPECT_EQ(t[8].Code, "P42");
  EXPECT_EQ(t[8].rows(), 6);  // not 9 like L42
  EXPECT_EQ(t[3].rows(), 9);
  EXPECT_EQ(t[16].Code, "D21");
  EXPECT_TRUE(t[16].directPrint() && t[16].sheetsAcross());
  EXPECT_TRUE(t[18].directPrint() && !t[18].sheetsAcross());
  EXPECT_EQ(t[13].cols(), 1);
  for (const PaperData& p : t) {
    SCOPED_TRACE(p.Code);
    EXPECT_EQ(p.TOPMARGIN, "0");
    EXPECT_EQ(p.FONTNAMET3, cp("굴림체"));
    EXPECT_EQ(p.FONTSIZET1, "10");
    EXPECT_EQ(p.FONTSIZET4, "12");
    EXPECT_EQ(p.FONTSIZEF4, "12");
    EXPECT_EQ(p.TOIS, cp(" 귀하"));
    EXPECT_EQ(p.FROMIS, cp(" 보냄"));
    // The three switches are joined to check them at once: sequence off, sender off, company line
    // on.
    EXPECT_EQ(p.SEQOK + p.SENDOK + p.COMPOK, "NNY");
  }
  EXPECT_EQ(paperListText(9), cp(" 9. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )"));
  EXPECT_EQ(paperKindText(22), cp("낱장용지"));
}

TEST_F(LabelLayouts, FileOverlaysOnlyTheKeysItHolds) {
  ini.writeString("L25", "TOPMARGIN", "12.5");
  ini.writeString("L25", "FONTSIZET2", "");
  ini.writeString("L25", "LEFTMARGIN", "7");
  // Fixed fields and foreign sections never count.
  ini.writeString("L25", "Cols", "9");
  ini.writeString("XYZ", "TOPMARGIN", "30");
  const PaperTable t = LoadPaperTable(log);
  EXPECT_EQ(t[0].TOPMARGIN, "12.5");
  // The decimal text is kept, but the loose conversion yields 0 for it, not 12.
  EXPECT_EQ(StrToIntLoose(t[0].TOPMARGIN), 0);
  EXPECT_EQ(t[0].FONTSIZET2, "");  // present and empty stays empty
  EXPECT_EQ(t[0].LEFTMARGIN, "7");
  EXPECT_EQ(t[0].cols(), 2);
  EXPECT_EQ(t[0].FONTSIZET1, "10");  // missing keeps its built-in
  EXPECT_EQ(t[1].TOPMARGIN, "0");
}

TEST_F(LabelLayouts, RoundTripWritesEveryKeyInOrder) {
  PaperTable t = builtInPaperTable();
  t[4].ROWMARGIN = "-3";
  t[4].TOIS = cp("님");
  t[16].SENDOK = "Y";
  t[16].FONTNAMEF2 = cp("바탕체");
  ASSERT_TRUE(SavePaperTable(log, t));
  const PaperTable back = LoadPaperTable(log);
  EXPECT_EQ(back[4].ROWMARGIN, "-3");
  EXPECT_EQ(back[4].TOIS, cp("님"));
  EXPECT_EQ(back[16].SENDOK, "Y");
  EXPECT_EQ(back[16].FONTNAMEF2, cp("바탕체"));
  const std::vector<std::string> keys = ini.sectionKeys("136");
  ASSERT_EQ(keys.size(), 29u);
  EXPECT_EQ(keys.front(), "FONTNAMET1");
  EXPECT_EQ(keys[16], "TOPMARGIN");
  EXPECT_EQ(keys.back(), "PCOLMARGIN");
  // The code names the section and is not stored as a key in it.
  EXPECT_FALSE(ini.keyExists("136", "Code"));
}

TEST_F(LabelLayouts, PaperNumberOutsideTheTableReadsAsOne) {
  // The absent case must come first, because each later case leaves PAPERNO in the file. The valid
  // range is 1 to 22, so 0, 23 and -4 read as 1.
  const struct {
    const char* stored;
    int read;
  } cases[] = {{nullptr, 1}, {"17", 17}, {"22", 22}, {"0", 1}, {"23", 1}, {"-4", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored) ini.writeString("SET", "PAPERNO", c.stored);
    EXPECT_EQ(ReadPaperNo(log), c.read);
  }
  ASSERT_TRUE(WritePaperNo(log, 5));
  EXPECT_EQ(ReadPaperNo(log), 5);
}

}  // namespace
