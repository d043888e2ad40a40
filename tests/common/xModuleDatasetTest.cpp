// Tests of the dataset helpers and the start-up table clean-up, on real
// tables in a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/xModuleArchive.h"
#include "common/xModuleDataset.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Tests the dataset helpers and the table clean-up on real table files, comparing results with
// rows written by the test. The helpers work on a table the caller has open, so record, order and
// filter are checked afterwards as well as the answer. The clean-up opens the table by name
// itself, so its tests close their own handles first and read the file again afterwards.
struct Row {
  std::string code, date;
  int amount;
};

// A table CODE C5, DATE C10, AMT N8 with tag CODE on CODE, rows in the
// given (natural) order.
fs::path makeTable(const fs::path& dbf, const std::vector<Row>& rows) {
  xb::Layout layout = {{"CODE", 'C', 5, 0}, {"DATE", 'C', 10, 0}, {"AMT", 'N', 8, 0}};
  EXPECT_TRUE(xb::createTable(dbf, layout, 10).isOk());
  xb::Table t;
  EXPECT_TRUE(t.open(dbf, xb::OpenMode::Exclusive).isOk());
  // The tag is created while the table is empty, so each row added below enters it.
  EXPECT_TRUE(t.indexTag({"CODE", "CODE", "", false, false}).isOk());
  for (const Row& r : rows) addRow(t, {{"CODE", r.code}, {"DATE", r.date}, {"AMT", r.amount}});
  return dbf;
}

// Order 0 is the file's own order, which shows the rows that are left and their sequence without
// the index having a say.
std::vector<std::string> codesInNaturalOrder(const fs::path& dbf) {
  xb::Table t;
  EXPECT_TRUE(t.open(dbf).isOk());
  t.setOrder(0);
  std::vector<std::string> out;
  for (xb::Status st = t.goTop(); st.isOk() && !t.eof(); st = t.skip(1))
    out.push_back(t.getTrimmed("CODE"));
  return out;
}

class xModuleDatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTable(dir / "T.DBF", {{"A0003", "2024.01.03", 30},
                              {"A0001", "2024.01.01", 10},
                              {"A0009", "2024.01.09", 90},
                              {"A0002", "2024.01.02", 20}});
    ASSERT_TRUE(table.open(dir / "T.DBF").isOk());
    table.setOrder(0);
    // The cursor is put on a row that is first by code but second in the file, so a helper that
    // moves it and does not come back is noticed.
    ASSERT_TRUE(table.goTo(2).isOk());  // on A0001
  }
  TempDir dir;
  xb::Table table;
};

TEST_F(xModuleDatasetTest, RecordCount) {
  EXPECT_EQ(RecordCount(table, false), 4u);
  ASSERT_TRUE(table.setFilter("AMT > 15").isOk());
  EXPECT_EQ(RecordCount(table, false), 4u);
  // Three of the four amounts, 30, 90 and 20, pass the filter; without the flag the filter is
  // ignored and the count stays 4.
  EXPECT_EQ(RecordCount(table, true), 3u);
}

TEST_F(xModuleDatasetTest, SeekRecNo) {
  struct Case {
    std::string tag, key;
    bool stay;
    uint32_t answer, recordAfter;
  };
  // The answer is the record found, and the cursor moves there only when asked to stay. A0005 must
  // not settle on the next greater code, a blank key finds nothing, and the tag name may be in
  // small letters.
  const Case cases[] = {
      {"CODE", "A0009", false, 3, 2}, {"CODE", "A0009", true, 3, 3},
      {"CODE", "A0005", true, 0, 2},  {"CODE", "     ", true, 0, 2},
      {"NOTAG", "A0009", true, 0, 2}, {"code", "A0002", true, 4, 4},
  };
  for (const auto& c : cases) {
    table.setOrder(0);
    ASSERT_TRUE(table.goTo(2).isOk());
    EXPECT_EQ(SeekRecNo(table, c.tag, c.key, c.stay), c.answer) << c.tag << " " << c.key;
    EXPECT_EQ(table.recNo(), c.recordAfter) << c.tag << " " << c.key;
    EXPECT_EQ(table.order(), 0) << c.tag << " " << c.key;
  }
}

TEST_F(xModuleDatasetTest, NextCodeByTagReadsTheLastKeyAndRestoresTheCursor) {
  // The highest code is A0009 by the tag, although A0002 is the last row in the file. Its number
  // goes up by one and keeps its width: A0010.
  EXPECT_EQ(NextCodeByTag(table, "CODE", "CODE"), "A0010");
  EXPECT_EQ(table.recNo(), 2u);
  EXPECT_EQ(table.order(), 0);

  makeTable(dir / "EMPTY.DBF", {});
  xb::Table empty;
  ASSERT_TRUE(empty.open(dir / "EMPTY.DBF").isOk());
  // With no last key to count from, numbering starts at a plain 1.
  EXPECT_EQ(NextCodeByTag(empty, "CODE", "CODE"), "1");
}

TEST_F(xModuleDatasetTest, SumWhere) {
  // A value no sum here can give, so a result that was never set would show.
  int64_t sum = -1;
  ASSERT_TRUE(SumWhere(table, "DATE >= '2024.01.02'", "AMT", &sum).isOk());
  // The dates from 2 January on have the amounts 30, 90 and 20.
  EXPECT_EQ(sum, 140);
  EXPECT_EQ(table.recNo(), 2u);
  EXPECT_EQ(table.filter(), "");

  ASSERT_TRUE(SumWhere(table, "", "AMT", &sum).isOk());
  // An empty condition sums nothing; it does not mean all rows, which would give 150.
  EXPECT_EQ(sum, 0);

  // The caller's own filter still applies and is kept.
  ASSERT_TRUE(table.setFilter("AMT < 50").isOk());
  ASSERT_TRUE(SumWhere(table, "DATE >= '2024.01.02'", "AMT", &sum).isOk());
  // Both filters hold at once: 90 is shut out by the caller's, 10 by the date, leaving 30 and 20.
  EXPECT_EQ(sum, 50);
  EXPECT_EQ(table.filter(), "AMT < 50");

  // A condition that cannot be read resets the sum, so the 50 from the call before does not
  // survive, and the caller's filter is put back.
  EXPECT_FALSE(SumWhere(table, "DATE >= ", "AMT", &sum).isOk());
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(table.filter(), "AMT < 50");
  EXPECT_FALSE(SumWhere(table, "AMT > 0", "NOFIELD", &sum).isOk());
}

class ArchivePurgeTableTest : public ::testing::Test {
 protected:
  TempDir home;
  // Declared after the folder it points to, and so ended before that folder is removed.
  ProgramFolderOverride override{home.path()};
  fs::path dbf = home / "CIDLOG.DBF";
  std::vector<fs::path> exports() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code a missing MONTH folder gives an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(home / "MONTH", ec)) out.push_back(e.path());
    return out;
  }
};

TEST_F(ArchivePurgeTableTest, DeletesUpToTheFirstRowReachingTheKeyAndExportsFirst) {
  makeTable(dbf, {{"1", "2024.01.01", 1},
                  {"2", "2024.01.02", 2},
                  {"3", "2024.01.05", 3},
                  {"4", "2024.01.01", 4}});  // older, but after the stop
  EXPECT_TRUE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "DATE", "2024.01.05", true));
  // Rows are taken in file order until one reaches the key date. Row 3 equals it and stops the
  // run, so row 4 stays although it is older.
  EXPECT_EQ(codesInNaturalOrder(dbf), (std::vector<std::string>{"3", "4"}));
  auto files = exports();
  ASSERT_EQ(files.size(), 1u);
  std::string name = files[0].filename().string();
  EXPECT_TRUE(name.starts_with("xCIDLOG") && name.ends_with(".DAT")) << name;
  // The export has all four rows, not just the two removed; texts are quoted, numbers are not.
  EXPECT_EQ(readFile(files[0]),
            "\"1\",\"2024.01.01\",1\r\n\"2\",\"2024.01.02\",2\r\n"
            "\"3\",\"2024.01.05\",3\r\n\"4\",\"2024.01.01\",4\r\n");
}

TEST_F(ArchivePurgeTableTest, NothingToRemoveWritesNoExport) {
  // The first row already equals the key date, so the run stops at once and the older row behind
  // it stays.
  makeTable(dbf, {{"1", "2024.01.05", 1}, {"2", "2024.01.01", 2}});
  EXPECT_TRUE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "DATE", "2024.01.05", true));
  EXPECT_EQ(codesInNaturalOrder(dbf), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(exports().empty());
}

TEST_F(ArchivePurgeTableTest, PlainPackDropsDeletedRows) {
  makeTable(dbf, {{"1", "", 1}, {"2", "", 2}});
  {
    // The inner block closes this handle before the clean-up, which refuses a table that is open
    // elsewhere.
    xb::Table t;
    ASSERT_TRUE(t.open(dbf).isOk());
    ASSERT_TRUE(t.goTo(1).isOk());
    ASSERT_TRUE(t.lock().isOk());
    ASSERT_TRUE(t.deleteRecord().isOk());
    ASSERT_TRUE(t.commit().isOk());
    ASSERT_TRUE(t.unlock().isOk());
  }
  // Without a key field no row is chosen by date; only rows already marked as deleted go.
  EXPECT_TRUE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "", "", false));
  xb::Table t;
  ASSERT_TRUE(t.open(dbf).isOk());
  EXPECT_EQ(t.recCount(), 1u);
}

TEST_F(ArchivePurgeTableTest, RefusesWithoutLosingRows) {
  makeTable(dbf, {{"1", "2024.01.01", 1}, {"2", "2024.01.09", 2}});
  // Unknown table, unknown key field, and a table someone else has open.
  EXPECT_FALSE(ArchivePurgeTable(resolveAppFolders(), "NOSUCH", "", "", false));
  EXPECT_FALSE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "NOFIELD", "2024.01.05", true));
  {
    xb::Table other;
    ASSERT_TRUE(other.open(dbf).isOk());
    // An ordinary shared open by someone else is enough to make the clean-up refuse.
    EXPECT_FALSE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "DATE", "2024.01.05", true));
  }
  // An export that cannot be written stops the clean-up before any deletion.
  writeFile(home / "MONTH", "a file where the folder should be");
  EXPECT_FALSE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "DATE", "2024.01.05", true));
  // Checked once after all the refusals: row 1 is old enough to go, so any of them that deleted
  // first would show here.
  EXPECT_EQ(codesInNaturalOrder(dbf), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ArchivePurgeTableTest, SkipsANetworkDataFolder) {
  // The row is older than the key date and would be removed in a local folder, so its survival is
  // due to the server name alone.
  makeTable(dbf, {{"1", "2024.01.01", 1}});
  writeFile(home / "LOG" / "SLUSER.INI", "[SERVER]\r\nServerName=\\\\HOST\\SHARE\\\r\n");
  EXPECT_FALSE(ArchivePurgeTable(resolveAppFolders(), "CIDLOG", "DATE", "2024.01.05", false));
  EXPECT_EQ(codesInNaturalOrder(dbf), (std::vector<std::string>{"1"}));
}

}  // namespace
