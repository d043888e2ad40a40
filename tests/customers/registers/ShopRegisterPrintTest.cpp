// The partner-shop register prints run end to end into a text file.
#include <gtest/gtest.h>

#include "PrintToText.h"
#include "ShopFixture.h"
#include "common/AppContext.h"
#include "customers/registers/ShopRegisterPrint.h"
#include "data/tables/ShopTables.h"
#include "platform/IniFile.h"

namespace {

// Prints a partner-shop table through the real print routine and examines the text that comes out.
// SetUp lets the base class prepare first, then creates and opens the table in the test folder,
// and builds the context last. A test supplies the template and, where it matters, the form
// choice, adds its shops and moves to the top row before it calls the print.
class ShopRegisterPrints : public cardtest::PrintToText {
 protected:
  xb::Table slc;
  std::unique_ptr<AppContext> context;

  void SetUp() override {
    PrintToText::SetUp();
    XB_ASSERT_OK(SLCTableCreate(f.dir / "SLC.DBF"));
    XB_ASSERT_OK(SLCTableOpen(slc, f.dir.path()));
    context = std::make_unique<AppContext>(resolveAppFolders());
  }
  void addShop(int number, const char* name, const char* street, const char* lot) {
    addRow(slc, {{"SLM05", shoptest::shopKey(number)},
                 {"SLM01", std::string(name)},
                 {"SLM22", std::string(street)},
                 {"SLM23", std::string(lot)},
                 {"SLC08", std::string("boss")}});
  }
  void chooseForm(const char* form) {
    IniFile(f.dir / "LOG" / "SLFORM.INI").writeString("CORPREP", "REP_FORM", form);
  }
};

TEST_F(ShopRegisterPrints, ListSeparatesShopsAndJoinsTheAddress) {
  // The lone dash is a separator between shops: the expected output has it after Alpha but not
  // after Beta, where the closing line follows directly.
  writeTemplate("SLPRT#C0.TXT", {"[.TITLE      ]", "P.PG", "", "", "", "No", "-",
                                 ".SEQ .SLM05     .SLM01", "  .JUSO", "==", "end", "unprinted"});
  // Blanks at the end of the street and the start of the lot are dropped, so the two parts print
  // as "Main St12".
  addShop(3, "Alpha", "Main St  ", "  12");
  addShop(5, "Beta", "Side", "3");
  XB_ASSERT_OK(slc.goTop());
  EXPECT_TRUE(PrintShopRegister(*context, true, slc));
  const std::vector<std::string> expected = {
      cp("[ 업체명부   ]"),  // centred in the first line's length less 4
      "P  1 ",
      "",
      "",
      "",
      "No",
      "   1          3 Alpha                          ",
      "  Main St12 ",  // no blank between the two parts
      "-",
      "   2          5 Beta                           ",
      "  Side3 ",
      "==",
      "end"};
  EXPECT_EQ(printed(), expected);
  expectToldOnlyTheTextFile();
}

TEST_F(ShopRegisterPrints, CardsFillAPageAsFarAsItsLastLineAllows) {
  useShippedTemplate("SLPRT#C1.TXT");
  chooseForm("1");
  // 3 lines per inch on the fallback page: 33 lines, so with ten kept for
  // the foot a shop starts a new page once line 23 is passed: the header's
  // ten lines and three shops of six.
  IniFile(f.dir / "LOG" / "SLPRINT.INI").writeString("SLPRT#C1", "LPI", "3");
  for (int i = 1; i <= 5; ++i) addShop(i, "Shop", "Street", "1");
  XB_ASSERT_OK(slc.goTop());
  PrintShopRegister(*context, true, slc);
  int pages = 0, shops = 0;
  std::vector<int> shopsPerPage;
  for (const std::string& line : printed()) {
    if (line.find("Page:") != std::string::npos) {
      ++pages;
      shopsPerPage.push_back(0);
    }
    if (line.find(cp("관리번호:")) != std::string::npos) {
      ++shops;
      // A page heading must have been read before the first shop, because back() needs an entry to
      // count in.
      ++shopsPerPage.back();
    }
  }
  EXPECT_EQ(shops, 5);
  EXPECT_EQ(shopsPerPage, (std::vector<int>{3, 2}));
}

TEST_F(ShopRegisterPrints, AnUnknownFormPrintsNothing) {
  useShippedTemplate("SLPRT#C0.TXT");
  chooseForm("2");
  addShop(3, "Alpha", "Main", "1");
  XB_ASSERT_OK(slc.goTop());
  // The call still returns true for a form that is neither "0" nor "1"; the missing file and the
  // absence of any box or dialog show that nothing ran.
  EXPECT_TRUE(PrintShopRegister(*context, true, slc));
  EXPECT_FALSE(std::filesystem::exists(f.dir / "out.txt"));
  EXPECT_TRUE(boxes.texts().isEmpty());
  EXPECT_EQ(ui.dialogsShown(), 0);
}

TEST_F(ShopRegisterPrints, FormChoiceDefaultsToTheList) {
  EXPECT_EQ(ReadShopForm(f.dir / "LOG"), "0");
  ASSERT_TRUE(writeShopRegisterForm(f.dir / "LOG", true));
  const ShopRegisterForm form = readShopRegisterForm(f.dir / "LOG");
  EXPECT_EQ(form.form, "1");
  EXPECT_EQ(form.name, "SLPRT#C1.TXT");
}

}  // namespace
