// The customer register prints run end to end into a text file: the lines
// they print, the mobile-number list the register leaves, and the templates
// the program ships.
#include <gtest/gtest.h>

#include "PrintToText.h"
#include "customers/registers/uDRPrt02.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"

using namespace cardtest;

namespace {

// Adds statistics rows to the print-to-text fixture. A test writes its template, fills the tables
// and places drm on its first row, then prints and looks at the printed lines or at the file of
// mobile numbers.
class RegisterPrints : public PrintToText {
 protected:
  void addStatsRow(int number, int64_t trips, int64_t amount) {
    addRow(f.tables.drs, {{"SLM05", key(number)}, {"DRS07", trips}, {"DRS08", amount}});
  }
};

TEST_F(RegisterPrints, RegisterLinesWithMasksBlankStatisticsAndTheMobileList) {
  writeTemplate("DRPRT#02.txt", {"P.PG", "", "", "[.HEAD               ]", "", "No", "-",
                                 ".SEQ .SLM05     .SLM01     .DRS07 .DRS08    ", "==", "end"});
  addCustomer(f.tables.drm, 3, "kim", "010-1111-2222", "02-555-1234");
  // This number stands in the telephone field and is split by blanks, not dashes; it still reaches
  // the list, as 01033334444.
  addCustomer(f.tables.drm, 5, "lee", "", "010 3333 4444");
  addRow(f.tables.drm, {{"SLM05", key(7)},
                        {"SLM01", std::string("park")},
                        {"SLM12", std::string("010-5555-6666")},
                        {"SMS_NO", std::string("T")}});
  addRow(f.tables.drm, {{"SLM05", key(9)}, {"SLM01", std::string("choi")}});
  // Only customer 3 gets statistics, so the other three lines end in blanks where .DRS07 and
  // .DRS08 stand.
  addStatsRow(3, 12, 1234567);
  ASSERT_TRUE(f.tables.drm.setOrder("SLM05"));
  ASSERT_TRUE(f.tables.drs.setOrder("SLM05"));
  // goTop() follows setOrder(), so the first row is the one with the lowest SLM05 and not simply
  // the first one added.
  XB_ASSERT_OK(f.tables.drm.goTop());

  TDRPrt02(f.tables.drm, f.tables.drs, f.dir.path())
      .PrintCustomerRegister(QStringLiteral("고객관리대장"));

  // The heading field is 20 bytes wide and the title's six Hangul take two bytes each, so 8 blanks
  // are left: 5 before it and 3 after.
  const std::vector<std::string> expected = {"P  1 ",
                                             "",
                                             "",
                                             cp("[     고객관리대장   ]"),
                                             "",
                                             "No",
                                             "   1          3 kim            12  1,234,567 ",
                                             "-",
                                             "   2          5 lee                         ",
                                             "-",
                                             "   3          7 park                        ",
                                             "-",
                                             "   4          9 choi                        ",
                                             "==",
                                             "end"};
  EXPECT_EQ(printed(), expected);
  expectToldOnlyTheTextFile();
  // Park refuses messages; Kim's telephone is no mobile; Choi has none.
  EXPECT_EQ(readFile(f.dir / "LOG" / "XLS.TXT"), cp("전화번호\r\n01011112222\r\n01033334444\r\n"));
}

TEST_F(RegisterPrints, ACancelledPrintLeavesTheMobileListAlone) {
  writeTemplate("DRPRT#02.txt", {"", "", "", ".HEAD", "", "", "-", ".SLM01", "", ""});
  std::filesystem::create_directories(f.dir / "LOG");
  std::ofstream(f.dir / "LOG" / "XLS.TXT") << "old";
  // Kim has a mobile number, so a print that ran to its end would have replaced the old list.
  addCustomer(f.tables.drm, 3, "kim", "010-1111-2222");
  XB_ASSERT_OK(f.tables.drm.goTop());
  ScriptedPrintUi cancelling;  // an empty script cancels the dialog

  TDRPrt02(f.tables.drm, f.tables.drs, f.dir.path()).PrintCustomerRegister(QStringLiteral("t"));

  EXPECT_EQ(readFile(f.dir / "LOG" / "XLS.TXT"), "old");
}

// Every shipped template loads and its record lines carry the fields the
// prints fill in.
struct Shipped {
  const char* file;
  // Handed to LoadTemplate() as the last line to load.
  int last;
  // An index into the loaded lines, counted from 0.
  int recordLine;
  std::vector<const char*> placeholders;
};

TEST(ShippedTemplates, RecordLinesCarryTheirPlaceholders) {
  const std::vector<Shipped> cases = {
      {"DRPRT#02.txt", 12, 7, {".SEQ", ".SLM05", ".SLM01", ".DRS07", ".DRS08"}},
      {"DRPRT#04.txt", 21, 6, {".SIDO", ".GUGUN", ".SLM05", ".SLM01", ".SLM12"}},
      {"DRPRT#04.txt", 21, 12, {".SUM_GUGUN"}},
      {"DRPRT#04.txt", 21, 15, {".SUM_ALL"}},
      {"DRPrt#53.txt", 12, 8, {".SEQ", ".SLM05", ".SLM01", ".SLM12"}},
      {"DRPrt#53.txt", 12, 9, {".SLM21", ".SLM22", ".SLM23"}},
      {"DRPrt#52.txt", 12, 8, {".SEQ", ".SLM05", ".SLM01", ".DRS09", ".DRS10"}},
      {"DRPrt#52.txt", 12, 9, {".SLM22", ".DRS04", ".DRS05"}},
      {"SLPRT#C0.TXT", 11, 7, {".SEQ", ".SLM05", ".SLM01", ".SLC08", ".SLC11", ".SLM27"}},
      {"SLPRT#C0.TXT", 11, 8, {".JUSO"}},
      {"SLPRT#C1.TXT", 18, 13, {".ADDR1", ".SLM27", ".SLM28"}},
      {"SLPRT#C1.TXT", 18, 14, {".ADDR2", ".SLM34", ".SLM35"}},
  };
  ScriptedMessageBoxes boxes;
  for (const Shipped& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> lines;
    // LoadTemplate() is given the folder above the shipped one. A failed load has to end the test
    // here, because the lines are indexed below without a check of their number.
    ASSERT_TRUE(LoadTemplate(std::filesystem::path(PELMOR_SHIPPED_SYS).parent_path(), c.file, lines,
                             c.last));
    for (const char* p : c.placeholders)
      EXPECT_NE(lines[size_t(c.recordLine)].find(p), std::string::npos) << p;
  }
}

}  // namespace
