// The Excel export window: ticks remembered per caller, refusals, the save
// folder and the overwrite question.
#include <gtest/gtest.h>

#include <QListWidget>

#include "PrintFixtures.h"
#include "ReportTableFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "XlsxCells.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"
#include "print/ExcelExport.h"
#include "print/xDBFtoXLS.h"

namespace {

// Drives the export window over a small people table and checks the written sheet, the messages
// and the remembered settings. The save dialog is replaced by a callback that logs the offered
// folder in asked and returns a fixed answer, so asked also shows whether the dialog was reached
// at all. Ticks and the last folder are read back from ini files in the test folder, through which
// a second form sees what the first one stored.
class TFormDBFtoXLSTest : public PrintTest {
 protected:
  xb::Table table;
  IniFile ticks{dir / "LOG/FORMSLLIST.INI"};
  IniFile strings{dir / "LOG/SLSTRING.INI"};
  std::vector<std::filesystem::path> asked;

  void SetUp() override {
    MakePeopleTable(dir / "PEOPLE.DBF", {{"KIM", 1500}, {"LEE", 20}}, &table);
  }
  // Call this before touching the check list: the tests expect one item per field as soon as it
  // returns. An empty answer plays a cancelled save dialog.
  void open(TFormDBFtoXLS& form, const std::filesystem::path& answer) {
    form.Table = &table;
    form.SettingsName = "FORMSLLIST";
    form.FieldNames = {"NAME", "AMT", "NOTE"};
    form.Captions = {Cp949("이름"), Cp949("금액"), Cp949("메모")};
    form.ChooseFile = [this, answer](const std::filesystem::path& folder) {
      asked.push_back(folder);
      return answer;
    };
    form.loadTicks();
  }
};

TEST_F(TFormDBFtoXLSTest, FirstUseTicksAllAndRemembersTheChoice) {
  std::filesystem::create_directories(dir / "out");
  TFormDBFtoXLS form;
  open(form, dir / "out/people.xlsx");
  ASSERT_EQ(form.CheckListBox1->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form.CheckListBox1->item(i)->checkState(), Qt::Checked);
  // Without AMT the NOTE column moves up to B. Two columns by three rows, the captions and two
  // records, make the 6 cells counted below.
  form.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
  form.BitBtnOKClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], paths::programFolder());  // at first
  std::map<std::string, XlsxCell> cells = ReadXlsxCells(dir / "out/people.xlsx");
  EXPECT_EQ(cells["A1"].text, QStringLiteral("이름"));
  EXPECT_EQ(cells["B1"].text, QStringLiteral("메모"));
  EXPECT_EQ(cells["B3"].text, QStringLiteral("memo LEE"));
  EXPECT_EQ(cells.size(), 6u);
  // The folder of the chosen file is stored, not the file's own path.
  EXPECT_EQ(strings.readString("DIR", "PUTDIR", ""), (dir / "out").string());
  EXPECT_EQ(ticks.readString("FormDBFtoXLS", "ITEM00", ""), "Y");
  EXPECT_EQ(ticks.readString("FormDBFtoXLS", "ITEM01", ""), "N");
  EXPECT_EQ(ticks.readString("FormDBFtoXLS", "ITEM02", ""), "Y");
  // The field list is empty after an export, so a form has to be given its fields again before
  // another one.
  EXPECT_TRUE(form.FieldNames.empty());

  // A new form takes its ticks and its starting folder from what the first one stored; cancelling
  // leaves the stored folder as it was.
  TFormDBFtoXLS again;
  open(again, {});
  EXPECT_EQ(again.CheckListBox1->item(1)->checkState(), Qt::Unchecked);
  again.BitBtnOKClick();  // save dialog cancelled
  EXPECT_EQ(asked.back(), dir / "out");
  EXPECT_EQ(strings.readString("DIR", "PUTDIR", ""), (dir / "out").string());
}

TEST_F(TFormDBFtoXLSTest, NothingTickedIsRefused) {
  TFormDBFtoXLS form;
  open(form, dir / "x.xlsx");
  form.SpeedButtonAllUnSelClick();
  form.BitBtnOKClick();
  EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("선택한 항목이 없습니다. 확인 요망")});
  // The refusal comes before the save dialog, so no folder was ever offered.
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xlsx"));
}

TEST_F(TFormDBFtoXLSTest, ExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
  writeFile(dir / "old.xlsx", "keep");
  for (bool yes : {false, true}) {
    ScriptedMessageBoxes local;
    local.answer(yes);
    TFormDBFtoXLS form;
    open(form, dir / "old.xlsx");
    form.BitBtnOKClick();
    ASSERT_EQ(local.shown().size(), 1u);
    EXPECT_TRUE(
        local.texts()[0].endsWith(QStringLiteral("파일이 존재합니다. 그래도 저장하시겠습니까?")));
    // One comparison serves both rounds: a refusal leaves "keep" in the file, consent replaces it.
    EXPECT_EQ(readFile(dir / "old.xlsx") == "keep", !yes);
  }
}

// One row past the limit is refused before the save dialog; a filter that
// brings the count down to the limit lets the export go on.
TEST_F(TFormDBFtoXLSTest, MoreRowsThanTheLimitAreRefusedBeforeAskingForAFile) {
  xb::Table big;
  ASSERT_TRUE(xb::createTable(dir / "BIG.DBF", {{"NAME", 'C', 1, 0}}, 5).isOk());
  ASSERT_TRUE(big.open(dir / "BIG.DBF", xb::OpenMode::Exclusive).isOk());
  // The bound is inclusive, which makes one row too many. Only the first row is "B", so the filter
  // on "A" leaves exactly kExcelRowLimit rows.
  for (uint32_t i = 0; i <= kExcelRowLimit; ++i) {
    ASSERT_NO_FATAL_FAILURE(addRow(big, {{"NAME", i == 0 ? "B" : "A"}}));
  }
  struct Case {
    const char* filter;
    QStringList told;
    size_t fileAsked;
  };
  for (const Case& c : {Case{"", {TooManyRecordsMessage(kExcelRowLimit + 1)}, 0},
                        Case{"NAME = \"A\"", {}, 1}}) {
    ScriptedMessageBoxes local;
    asked.clear();
    ASSERT_TRUE(big.setFilter(c.filter).isOk());
    TFormDBFtoXLS form;
    open(form, {});
    // open has set the people table, so the big one must be put in after it.
    form.Table = &big;
    form.BitBtnOKClick();
    EXPECT_EQ(local.texts(), c.told) << c.filter;
    EXPECT_EQ(asked.size(), c.fileAsked) << c.filter;
  }
}

}  // namespace
