// The form report driver: one record per page, copies, the current record.
#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "ReportTableFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "print/xDBReport2.h"

namespace {

using Page = std::vector<std::string>;

// Runs the form driver over three people with the preview as output. Each record prints its name
// and a dash, so a page compares as a two-line list. Tests write copies and range under CARD#01
// before Execute, since the driver takes them from there.
class TxDBReport2Test : public PrintTest {
 protected:
  xb::Table table;
  TxDBReport2 driver;
  int before = 0;

  void SetUp() override {
    MakePeopleTable(dir / "PEOPLE.DBF", {{"KIM", 1}, {Cp949("이영희"), 2}, {"PARK", 3}}, &table);
    driver.Title = QStringLiteral("카드");
    driver.FormId = "CARD#01";
    driver.Table = &table;
    driver.DataFolder = dir.path();
    driver.OnBeforeRecord = [this] { ++before; };
    driver.OnRecord = [this] {
      driver.PrtOn->PrintLine(1, 1, table.getTrimmed("NAME"));
      driver.PrtOn->PrintLine(2, 1, "-");
    };
    ui.then(choosePreview());
  }
  // Exactly one preview is expected; with none, the empty list avoids indexing past the end.
  std::vector<Page> pages() {
    EXPECT_EQ(ui.previews().size(), 1u);
    return ui.previews().empty() ? std::vector<Page>{} : ui.previews()[0].lines;
  }
  Page form(const std::string& name) { return {name, "-"}; }
};

TEST_F(TxDBReport2Test, AllRecordsWithCopiesEndOnTheLastForm) {
  ASSERT_TRUE(ini.writeInteger("CARD#01", "DUPEPAGE", 2));
  ASSERT_TRUE(ini.writeString("CARD#01", "TARGETMODE", Cp949("처음부터")));
  // Starts on the last record, so the run has to go back to the first by itself.
  ASSERT_TRUE(table.skip(2).isOk());
  driver.RangeChoice = true;
  driver.Execute();
  Page kim = form("KIM"), lee = form(Cp949("이영희")), park = form("PARK");
  // Copies repeat the whole run, not each page in turn: 3 records in 2 copies make 6 pages and 6
  // OnBeforeRecord calls.
  EXPECT_EQ(pages(), (std::vector<Page>{kim, lee, park, kim, lee, park}));
  EXPECT_EQ(before, 6);
}

TEST_F(TxDBReport2Test, CurrentRecordCopiesNeedNoTrailingPage) {
  ASSERT_TRUE(ini.writeInteger("CARD#01", "DUPEPAGE", 2));
  ASSERT_TRUE(table.skip().isOk());
  driver.Execute();  // no range choice: the current record
  Page lee = form(Cp949("이영희"));
  // Exactly two pages: no blank third one follows the last copy.
  EXPECT_EQ(pages(), (std::vector<Page>{lee, lee}));
}

TEST_F(TxDBReport2Test, FromTheCurrentRecordToTheEnd) {
  ASSERT_TRUE(ini.writeString("CARD#01", "TARGETMODE", Cp949("현재이하")));
  // On record 2, so KIM stays out of the range.
  ASSERT_TRUE(table.skip().isOk());
  driver.RangeChoice = true;
  driver.Execute();
  EXPECT_EQ(pages(), (std::vector<Page>{form(Cp949("이영희")), form("PARK")}));
}

TEST_F(TxDBReport2Test, EmptyTablePrintsNothing) {
  xb::Table empty;
  MakePeopleTable(dir / "EMPTY.DBF", {}, &empty);
  driver.Table = &empty;
  ASSERT_TRUE(ini.writeString("CARD#01", "TARGETMODE", Cp949("처음부터")));
  driver.RangeChoice = true;
  driver.Execute();
  // The preview still opens, with a single page that has no lines, and no record callback runs.
  EXPECT_EQ(pages(), (std::vector<Page>{Page{}}));
  EXPECT_EQ(before, 0);
}

}  // namespace
