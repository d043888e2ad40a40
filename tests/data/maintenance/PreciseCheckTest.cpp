// The precise check: an old layout is rebuilt and refilled with a memo-loss
// notice while current tables stay untouched, every table is copied aside
// byte for byte, a second run never writes into an existing copy folder,
// a table in use stops it before anything is copied, and a run stopped
// before its switch leaves no copy folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ChildProcess.h"
#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/maintenance/FileHold.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MemoLossNotice.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/Table.h"
#include "platform/table/memo/MemoFormat.h"

namespace fs = std::filesystem;

namespace {

// `name` (SLBANK, SLC, ...) as an older version wrote it: the same fields
// without the memo, and no rows.
void makeOldLayoutWithoutMemo(const fs::path& data, const std::string& name) {
  xb::Layout layout;
  {
    xb::Table current;
    ASSERT_TRUE(current.open(data / (name + ".DBF")));
    for (const xb::FieldDef& f : current.layout())
      if (f.type != 'M') layout.push_back(f);
  }
  for (const char* ext : {".DBF", ".SMT", ".NSX"}) fs::remove(data / (name + ext));
  ASSERT_TRUE(xb::createTable(data / (name + ".DBF"), layout, 100));
}

void makeOldBankBook(const fs::path& data, int rows) {
  makeOldLayoutWithoutMemo(data, "SLBANK");
  xb::Table old;
  ASSERT_TRUE(old.open(data / "SLBANK.DBF"));
  for (int i = 0; i < rows; ++i)
    addRow(old, {{old.layout().front().name, "2024.05.0" + std::to_string(i + 1)}});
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

TEST(PreciseCheck, MigratesOldShopAndCustomerTablesWithoutMemoBesideCurrentOnes) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  // Keys as the oldest versions stored them: zero-filled to the full width.
  const std::vector<std::pair<std::string, std::string>> oldRows = {
      {"0000000007", cp("옛날호텔")}, {"0000000012", cp("옛날주점")}, {"0000000100", "ABC"}};
  for (const char* name : {"SLC", "SLM"}) {
    makeOldLayoutWithoutMemo(data, name);
    xb::Table old;
    ASSERT_TRUE(old.open(data / (std::string(name) + ".DBF")));
    for (const auto& [key, shopName] : oldRows)
      addRow(old, {{"SLM01", shopName}, {"SLM04", key}, {"SLM05", key}});
  }
  // The registered tables of the current layout; the CID tables and those
  // of the sub-folders are rebuilt by every run.
  auto others = [&] {
    auto files = fixture::snapshot(data, {"TMP", "COIN", "TIME", "DATA", "MONTH"});
    for (auto it = files.begin(); it != files.end();) {
      const std::string& n = it->first;
      bool rebuilt = n.rfind("SLC.", 0) == 0 || n.rfind("SLM.", 0) == 0 || n.rfind("CID", 0) == 0;
      it = rebuilt || n.rfind("OLD", 0) == 0 ? files.erase(it) : std::next(it);
    }
    return files;
  };
  const auto current = others();
  ASSERT_TRUE(current.count("DRM.DBF"));

  ScriptedMessageBoxes boxes;
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), false, quiet);
  ASSERT_TRUE(check.run(kNow)) << check.failure().toStdString();

  for (const char* name : {"SLC", "SLM"}) {
    SCOPED_TRACE(name);
    xb::Table migrated;
    ASSERT_TRUE(migrated.open(data / (std::string(name) + ".DBF")));
    EXPECT_EQ(migrated.fieldType("SLM88"), 'M');
    std::vector<std::pair<std::string, std::string>> rows;
    migrated.setOrder(0);
    for (xb::Status at = migrated.goTop(); at && !migrated.eof(); at = migrated.skip()) {
      EXPECT_EQ(migrated.getTrimmed("SLM04"), migrated.getTrimmed("SLM05"));
      EXPECT_EQ(migrated.getMemo("SLM88"), "");
      rows.emplace_back(migrated.getTrimmed("SLM05"), migrated.getTrimmed("SLM01"));
    }
    EXPECT_EQ(rows, oldRows);  // every row, keys as stored
  }
  // One notice a migrated table, as the copier words it; none for the rest.
  const QStringList expected = {
      data::memoLossNoticeText(cp("업체관리(SLC.DBF)"), check.copyFolder()),
      data::memoLossNoticeText(cp("고객관리(SLM.DBF)"), check.copyFolder())};
  EXPECT_EQ(boxes.texts(), expected);
  EXPECT_EQ(others(), current);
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
  EXPECT_FALSE(fs::exists(check.copyFolder()));  // not even an empty tree
  EXPECT_EQ(fixture::snapshot(data, {"OLD2405151020", "TMP"}), before);
}

// However a precise check stops before its switch (refused, or a step that
// failed), the folder stays as it was: no copy folder, not even an empty
// tree, and nothing of the run in TMP but the switch's lock.
TEST(PreciseCheck, EveryRunStoppedBeforeItsSwitchLeavesNoCopyNorStaging) {
  struct Case {
    const char* what;
    // Prepares the folder; may answer another PC holding something.
    std::function<std::unique_ptr<HeldByChild>(const fs::path& data)> arrange;
    uint64_t freeSpace;  // 0: the file system's own figure
  };
  xb::Table drd;  // a PC's open window, kept by the child holding it
  data::FileHold restoring;
  const Case cases[] = {
      {"another PC switching",
       [&](const fs::path& data) {
         return std::make_unique<HeldByChild>(
             [&] { return bool(data::holdRestoreLock(data, &restoring)); });
       },
       0},
      {"a cut-off switch whose table is in use",
       [&](const fs::path& data) {
         writeFile(data::moveListPath(data), "K\tRESTORE\tSL.ZIP2\nR\t" +
                                                 (data / "DRD.NSX").string() + "\n");
         return std::make_unique<HeldByChild>([&] { return bool(drd.open(data / "DRD.DBF")); });
       },
       0},
      {"a table in use",
       [&](const fs::path& data) {
         return std::make_unique<HeldByChild>([&] { return bool(drd.open(data / "DRD.DBF")); });
       },
       0},
      {"too little space for the copies",
       [](const fs::path&) { return std::unique_ptr<HeldByChild>(); }, 4096},
      {"a copier that fails",
       [](const fs::path& data) {
         fixture::makeDriverCountTooWide(data);
         return std::unique_ptr<HeldByChild>();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path data = dir / "data";
    ASSERT_TRUE(fixture::buildSampleDataFolder(data));
    const std::unique_ptr<HeldByChild> other = c.arrange(data);
    if (other) {
      ASSERT_TRUE(other->held());
    }
    const auto before = fixture::snapshot(data, {"TMP"});
    const auto tmpBefore = fixture::snapshot(data / "TMP");
    data::SilentProgress quiet;
    data::PreciseCheck check(data, data::systemCheckTables(), true, quiet);
    if (c.freeSpace) check.setFreeSpace([&](const fs::path&) { return c.freeSpace; });
    EXPECT_FALSE(check.run(kNow));
    EXPECT_FALSE(check.failure().isEmpty() && check.problems().empty());
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_NE(entry.path().filename().string().rfind("OLD", 0), 0u) << entry.path();
    for (const auto& entry : fs::directory_iterator(data / "TMP"))
      EXPECT_FALSE(entry.is_directory()) << entry.path();
    auto tmpAfter = fixture::snapshot(data / "TMP");
    tmpAfter.erase("RESTORE.LCK");
    auto tmpExpected = tmpBefore;
    tmpExpected.erase("RESTORE.LCK");
    EXPECT_EQ(tmpAfter, tmpExpected);
    EXPECT_EQ(fixture::snapshot(data, {"TMP"}), before);
  }
}

namespace {

uint32_t rowsOf(const fs::path& dbf) {
  xb::Table t;
  EXPECT_TRUE(t.open(dbf)) << dbf;
  return t.keyCount();
}

}  // namespace

// A working office: every table holds rows. Both options: the caller-ID log
// and the day counters, whose copiers carry nothing, come back empty while
// every other table keeps its rows; the postcode table is copied aside and
// rebuilt; the missing templates are made; the normal check that follows
// drops the MONTH tables' indexes.
class PreciseCheckOnFilledFolder : public ::testing::TestWithParam<bool> {};

TEST_P(PreciseCheckOnFilledFolder, SucceedsAndKeepsWhatEachCopierCarries) {
  const bool full = GetParam();
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildFilledDataFolder(data);
  for (const char* templ : {"COIN/SLCOIN.DBF", "TIME/SLTIME.DBF", "MONTH/DRMON.DBF"})
    ASSERT_TRUE(fs::remove(data / templ));
  std::string postcode = readFile(data / "POSTCODE.DBF");
  ASSERT_TRUE(fs::exists(data / "MONTH/M202405.NSX"));

  ScriptedMessageBoxes boxes;
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), full, quiet, true);
  ASSERT_TRUE(check.run(kNow)) << check.failure().toStdString();
  EXPECT_TRUE(check.problems().empty());

  for (const data::TableEntry& e : data::systemCheckTables()) {
    std::string file = data::tableFileOf(e.fileText);
    bool carriesNothing = file == "CIDLOG.DBF" || file == "DRL.DBF";
    bool rebuilt = full || file == "CIDLOG.DBF";
    EXPECT_EQ(rowsOf(data / file), carriesNothing && rebuilt ? 0u : 2u) << file;
  }
  EXPECT_EQ(readFile(check.copyFolder() / "POSTCODE.DBF"), postcode);
  EXPECT_NE(readFile(data / "POSTCODE.DBF"), postcode);  // rebuilt: a new file
  EXPECT_EQ(rowsOf(data / "POSTCODE.DBF"), 2u);
  EXPECT_EQ(rowsOf(data / "COIN/DB202405.DBF"), 2u);
  EXPECT_EQ(rowsOf(data / "TIME/SL2024.DBF"), 2u);
  EXPECT_EQ(rowsOf(data / "MONTH/M202405.DBF"), 2u);
  for (const char* templ : {"COIN/SLCOIN.DBF", "TIME/SLTIME.DBF", "MONTH/DRMON.DBF"})
    EXPECT_TRUE(fs::exists(data / templ)) << templ;

  data::NormalCheck normal(data, data::systemCheckTables(), true, quiet);
  ASSERT_TRUE(normal.run()) << normal.failure().toStdString();
  EXPECT_FALSE(fs::exists(data / "MONTH/M202405.NSX"));
  EXPECT_EQ(rowsOf(data / "MONTH/M202405.DBF"), 2u);
  EXPECT_TRUE(fs::exists(data / "DRM.NSX"));
  EXPECT_TRUE(fs::exists(data / "POSTCODE.NSX"));
}

INSTANTIATE_TEST_SUITE_P(Options, PreciseCheckOnFilledFolder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Full" : "Compared"; });

TEST(PreciseCheck, AMissingPostcodeTableIsRecordedWhenTicked) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  ASSERT_TRUE(fs::remove(data / "POSTCODE.DBF"));
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), false, quiet, true);
  EXPECT_FALSE(check.run(kNow));
  EXPECT_EQ(check.problems(), std::vector<std::string>{"POSTCODE.DBF"});
}

namespace {

// The same bytes but for the stamp every table (and its memo file) gets
// when it is made, at the same place in both headers.
bool madeAlike(const fs::path& a, const fs::path& b) {
  static_assert(xb::kDbfStampOffset == xb::kMemoStampOffset);
  std::string x = readFile(a), y = readFile(b);
  for (std::string* bytes : {&x, &y})
    if (bytes->size() >= xb::kDbfStampOffset + 8) bytes->replace(xb::kDbfStampOffset, 8, 8, '\0');
  return x == y;
}

}  // namespace

// The tables the check leaves are, byte for byte, what each copier leaves
// taking the rows one by one (into a table open shared, where every row is
// committed on its own), for every table of a folder where each holds rows.
TEST(PreciseCheck, LeavesTheBytesOfARowByRowCopy) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildFilledDataFolder(data);
  ScriptedMessageBoxes boxes;
  data::SilentProgress quiet;
  data::PreciseCheck check(data, data::systemCheckTables(), true, quiet, true);
  ASSERT_TRUE(check.run(kNow)) << check.failure().toStdString();

  struct Copied {
    std::string file;
    data::TableCreator create;
    data::TableCopier copy;
  };
  std::vector<Copied> tables = {{"POSTCODE.DBF", POSTCODETableCreate, POSTCODETableCopy},
                                {"COIN/DB202405.DBF", SLCOINTableCreate, SLCOINTableCopy},
                                {"TIME/SL2024.DBF", SLTIMETableCreate, SLTIMETableCopy},
                                {"MONTH/M202405.DBF", DRMONTableCreate, DRMONTableCopy}};
  for (const data::TableEntry& e : data::systemCheckTables())
    tables.push_back({data::tableFileOf(e.fileText), e.create, e.copy});
  uint32_t rows = 0;
  for (const Copied& c : tables) {
    SCOPED_TRACE(c.file);
    const fs::path one = dir / "one" / c.file;
    fs::create_directories(one.parent_path());
    ASSERT_TRUE(c.create(one));
    {
      xb::Table fresh, old;
      ASSERT_TRUE(fresh.open(one));
      ASSERT_TRUE(old.open(check.copyFolder() / c.file));
      ASSERT_TRUE(c.copy(fresh, old));
      rows += fresh.keyCount();
    }
    EXPECT_TRUE(madeAlike(data / c.file, one));
    fs::path memo = one, placed = data / c.file;
    memo.replace_extension(".SMT");
    placed.replace_extension(".SMT");
    EXPECT_EQ(fs::exists(memo), fs::exists(placed));
    if (fs::exists(memo)) {
      EXPECT_TRUE(madeAlike(placed, memo));
    }
  }
  EXPECT_GT(rows, uint32_t(tables.size()));  // the folder's rows were there to copy
}
