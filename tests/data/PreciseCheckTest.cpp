// The precise check: an old layout is rebuilt and refilled with a memo-loss
// notice while current tables stay untouched, every table is copied aside
// byte for byte, a second run never writes into an existing copy folder,
// and a table in use stops it before anything is copied.
#include <gtest/gtest.h>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/PreciseCheck.h"
#include "data/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// SLBANK as an older version wrote it: the same fields without the memo.
void makeOldBankBook(const fs::path& data, int rows) {
  xb::Layout layout;
  {
    xb::Table current;
    ASSERT_TRUE(current.open(data / "SLBANK.DBF"));
    for (const xb::FieldDef& f : current.layout())
      if (f.type != 'M') layout.push_back(f);
  }
  fs::remove(data / "SLBANK.DBF");
  fs::remove(data / "SLBANK.SMT");
  fs::remove(data / "SLBANK.NSX");
  ASSERT_TRUE(xb::createTable(data / "SLBANK.DBF", layout, 100));
  xb::Table old;
  ASSERT_TRUE(old.open(data / "SLBANK.DBF"));
  for (int i = 0; i < rows; ++i)
    addRow(old, {{layout.front().name, "2024.05.0" + std::to_string(i + 1)}});
}

const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 20));

}  // namespace

TEST(PreciseCheck, RebuildsAnOldLayoutAndLeavesCurrentTablesAlone) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  makeOldBankBook(data, 3);
  std::string oldBank = readFile(data / "SLBANK.DBF");
  std::string customers = readFile(data / "DRM.DBF");

  ScriptedMessageBoxes boxes;
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), false, quiet);
  ASSERT_TRUE(check.run(kNow)) << check.failure().toStdString();
  EXPECT_EQ(check.copyFolder(), data / "OLD2405151020");

  xb::Table bank;
  ASSERT_TRUE(bank.open(data / "SLBANK.DBF"));
  EXPECT_EQ(bank.keyCount(), 3u);
  bool hasMemo = false;
  for (const xb::FieldDef& f : bank.layout()) hasMemo = hasMemo || f.type == 'M';
  EXPECT_TRUE(hasMemo);
  ASSERT_EQ(boxes.texts().size(), 1);  // one memo-loss notice
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("SLBANK.DBF")));
  EXPECT_EQ(readFile(data / "DRM.DBF"), customers);  // current: not rebuilt
  EXPECT_EQ(readFile(check.copyFolder() / "SLBANK.DBF"), oldBank);
  EXPECT_EQ(readFile(check.copyFolder() / "DRM.DBF"), customers);
  EXPECT_FALSE(fs::exists(data / "SLBANK.SMT.new"));
}

TEST(PreciseCheck, ASecondRunInTheSameMinuteTakesTheNextFreeStamp) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  data::SilentProgress quiet;
  data::PreciseCheck first(data, data::systemCheckTables(), true, quiet);
  ASSERT_TRUE(first.run(kNow)) << first.failure().toStdString();
  auto firstCopy = fixture::snapshot(first.copyFolder());
  ASSERT_FALSE(firstCopy.empty());

  data::PreciseCheck second(data, data::systemCheckTables(), true, quiet);
  ASSERT_TRUE(second.run(kNow)) << second.failure().toStdString();
  EXPECT_EQ(second.copyFolder(), data / "OLD2405151021");
  EXPECT_EQ(fixture::snapshot(first.copyFolder()), firstCopy);
  xb::Table trips;  // every table rebuilt with all its rows
  ASSERT_TRUE(trips.open(data / "DRH.DBF"));
  EXPECT_EQ(trips.keyCount(), 3u);
}

TEST(PreciseCheck, ATableInUseStopsItBeforeAnythingIsCopied) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  makeOldBankBook(data, 2);
  auto before = fixture::snapshot(data, {"OLD2405151020", "TMP"});
  xb::Table other;
  ASSERT_TRUE(other.open(data / "DRD.DBF"));
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), false, quiet);
  EXPECT_FALSE(check.run(kNow));
  EXPECT_EQ(check.problems(), std::vector<std::string>{"DRD.DBF"});
  EXPECT_TRUE(fixture::snapshot(check.copyFolder()).empty());
  EXPECT_EQ(fixture::snapshot(data, {"OLD2405151020", "TMP"}), before);
}
