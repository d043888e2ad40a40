// Every table is created by its creator and opened by its open procedure
// with the layout and tags of its description; the registry lists them.
#include <gtest/gtest.h>

#include <filesystem>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TableProcedures.h"
#include "data/tables/TableRegistry.h"
#include "data/tables/TripTables.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;
using namespace data;

namespace {

// def is a function and is called only when a case runs, so kTables can be set up without reading
// any description. The counts are typed in by hand and not taken from def: a field dropped by
// mistake from a description would otherwise agree with itself and pass.
struct TableCase {
  const TableDef& (*def)();
  data::TableCreator create;
  data::TableOpener open;
  int fields;  // as counted in the table's documentation
  int tags;
  const char* orderAfterOpen;  // tag name; "" for natural order
};

// plTable takes the file name as an argument while TableCase::def takes none, so these two
// wrappers bind the name. Both tables share PLTableCreate and differ only in file and opener.
const TableDef& plmm() { return plTable("PLMM.DBF"); }
const TableDef& plyy() { return plTable("PLYY.DBF"); }

// A new table needs its row here, with counts found independently of its description. Tables with
// 0 tags have "" as their order, meaning natural order.
const TableCase kTables[] = {
    {drmTable, DRMTableCreate, DRMTableOpen, 33, 19, "SLM01"},
    {drsTable, DRSTableCreate, DRSTableOpen, 22, 10, "SLM01"},
    {drdTable, DRDTableCreate, DRDTableOpen, 38, 11, "DRD01"},
    {drhTable, DRHTableCreate, DRHTableOpen, 29, 9, "DRH01"},
    {drnTable, DRNTableCreate, DRNTableOpen, 21, 4, "DRN01"},
    {drcTable, DRCTableCreate, DRCTableOpen, 8, 1, "DRC12"},
    {drlTable, DRLTableCreate, DRLTableOpen, 4, 1, "DRL01"},
    {drtTable, DRTTableCreate, DRTTableOpen, 2, 1, "DRT02"},
    {draTable, DRATableCreate, DRATableOpen, 8, 2, "DRA12"},
    {plmm, PLTableCreate, PLMMTableOpen, 7, 6, "PL01"},
    {plyy, PLTableCreate, PLYYTableOpen, 7, 6, "PL01"},
    {cidlogTable, CIDLOGTableCreate, CIDLOGTableOpen, 11, 0, ""},
    {sleventTable, SLEVENTTableCreate, SLEVENTTableOpen, 6, 0, ""},
    {slcTable, SLCTableCreate, SLCTableOpen, 67, 27, "SLM05"},
    {slmTable, SLMTableCreate, SLMTableOpen, 49, 14, "SLM01"},
    {slwithTable, SLWITHTableCreate, SLWITHTableOpen, 57, 0, ""},
    {postcodeTable, POSTCODETableCreate, POSTCODETableOpen, 7, 2, "ZIPCODE"},
    {slbankTable, SLBANKTableCreate, SLBANKTableOpen, 7, 3, "SLB01"},
    {slgTable, SLGTableCreate, SLGTableOpen, 7, 1, "SLG01"},
    {sllentTable, SLLENTTableCreate, SLLENTTableOpen, 6, 2, "SLB01"},
    {sllTable, SLLTableCreate, SLLTableOpen, 6, 1, "SLL01"},
    {slcardTable, SLCARDTableCreate, SLCARDTableOpen, 8, 2, "SLB01"},
    {sldTable, SLDTableCreate, SLDTableOpen, 7, 1, "SLD01"},
    {asdocTable, ASDOCTableCreate, ASDOCTableOpen, 12, 2, "ASDOC01"},
    {asdoclstTable, ASDOCLSTTableCreate, ASDOCLSTTableOpen, 12, 2, "LST01"},
    {sllstTable, SLLSTTableCreate, SLLSTTableOpen, 9, 1, "SLLST01"},
    {slcmemTable, SLCMEMTableCreate, SLCMEMTableOpen, 6, 2, "SLCMEM05"},
    {slcomTable, SLCOMTableCreate, SLCOMTableOpen, 15, 1, "SLCOM01"},
    {sldmTable, SLDMTableCreate, SLDMTableOpen, 23, 5, "SLDM10"},
    {slfamTable, SLFAMTableCreate, SLFAMTableOpen, 6, 1, "SLFAM01"},
    {slfrontTable, SLFRONTTableCreate, SLFRONTTableOpen, 10, 3, "SLFRONT01"},
    {slrasaTable, SLRASATableCreate, SLRASATableOpen, 35, 1, "SLRASA00"},
    {slmsTable, SLMSTableCreate, SLMSTableOpen, 9, 3, "SLMS02M"},
};

void expectLayout(const xb::Table& t, const TableDef& def) {
  // Fatal, because the loop indexes the layout of t by the size of def and would run past the end
  // of a shorter one.
  ASSERT_EQ(t.fieldCount(), int(def.layout.size())) << def.fileName;
  for (size_t i = 0; i < def.layout.size(); ++i) {
    const xb::FieldDef& want = def.layout[i];
    // Compared position by position, so two fields that have changed places fail even though each
    // of them is present.
    const xb::FieldDef& got = t.layout()[i];
    EXPECT_EQ(got.name, want.name) << def.fileName << " field " << i;
    EXPECT_EQ(got.type, want.type) << def.fileName << " " << want.name;
    EXPECT_EQ(got.width, want.width) << def.fileName << " " << want.name;
    EXPECT_EQ(got.decimals, want.decimals) << def.fileName << " " << want.name;
  }
}

void expectTags(const xb::Table& t, const TableDef& def) {
  ASSERT_EQ(t.tagCount(), int(def.tags.size())) << def.fileName;
  for (size_t i = 0; i < def.tags.size(); ++i) {
    const xb::TagDef& want = def.tags[i];
    // Tags count from 1 in an open table but from 0 in the description, so def.tags[0] is compared
    // with tag(1). Number 0 stands for natural order, as the missing index test below shows.
    const xb::TagDef& got = t.tag(int(i) + 1);
    EXPECT_EQ(got.name, want.name) << def.fileName << " tag " << i + 1;
    EXPECT_EQ(got.key, want.key) << def.fileName << " " << want.name;
    EXPECT_EQ(got.condition, want.condition) << def.fileName << " " << want.name;
    EXPECT_EQ(got.descending, want.descending) << def.fileName << " " << want.name;
    EXPECT_EQ(got.unique, want.unique) << def.fileName << " " << want.name;
  }
}

TEST(TableLayouts, EveryTableIsCreatedAndOpenedWithItsLayoutAndTags) {
  for (const TableCase& c : kTables) {
    const TableDef& def = c.def();
    SCOPED_TRACE(def.fileName);
    TempDir dir;
    // The file must carry the name in the description: the opener below is given only the folder
    // and finds its table by itself.
    ASSERT_TRUE(c.create(dir / def.fileName).isOk());
    // The memo file must exist exactly when the description has a memo field, under the same stem:
    // DRM.DBF goes with DRM.SMT. A needless memo file fails as well as a missing one.
    EXPECT_EQ(fs::exists(dir / (fs::path(def.fileName).stem().string() + ".SMT")), def.hasMemo());

    xb::Table t;
    XB_ASSERT_OK(c.open(t, dir.path()));
    // First the hand-typed counts, then the full comparison with the description. Both are needed,
    // since the second would follow any mistake in the description.
    EXPECT_EQ(t.fieldCount(), c.fields);
    EXPECT_EQ(t.tagCount(), c.tags);
    expectLayout(t, def);
    expectTags(t, def);
    EXPECT_EQ(t.orderName(), c.orderAfterOpen);
    // The mode is read after the open has finished, so exclusive use that was needed only for
    // building tags must have been given up by then.
    EXPECT_EQ(t.mode(), def.use == OpenUse::Exclusive ? xb::OpenMode::Exclusive
                                                       : xb::OpenMode::Shared);
  }
}

TEST(TableLayouts, CreatorRefusesALayoutBeyondItsCapacityAndWritesNothing) {
  TempDir dir;
  // A copy, so the fields added below do not reach the shared description that other tests read.
  TableDef def = drtTable();
  def.layout.push_back(C("DRT03", 1));
  def.layout.push_back(C("DRT04", 1));
  def.layout.push_back(C("DRT05", 1));  // capacity 4
  // The table has 2 fields and the 3 added ones make 5, one more than its capacity of 4. The
  // refusal has to come before the file is made, as the next check shows.
  EXPECT_FALSE(createTable(def, dir / "DRT.DBF").isOk());
  EXPECT_FALSE(fs::exists(dir / "DRT.DBF"));
}

TEST(TableLayouts, AttendanceMonthIsMadeFromTheTemplateWithItsDayTags) {
  TempDir dir;
  // The month tables are copied from this template, so it must be in place before the first open
  // of any month.
  ASSERT_TRUE(MONTHTemplateCreate(dir.path()).isOk());
  xb::Table t;
  XB_ASSERT_OK(DRMONTableOpen(t, "202405", dir.path()));
  EXPECT_TRUE(fs::exists(dir / "MONTH/M202405.DBF"));
  EXPECT_EQ(t.fieldCount(), 221);
  EXPECT_EQ(t.recCount(), 0u);
  expectLayout(t, drmonTable());
  expectTags(t, drmonTable());
  // One tag for the driver and 31 for the days, so the tag for day 31 is number 32, as checked
  // below.
  EXPECT_EQ(t.tagCount(), 32);
  EXPECT_EQ(t.tag(1).key, "DRMON02");
  EXPECT_EQ(t.tag(32).key, "D31M+LEFT(D31A,6)");
  EXPECT_EQ(t.orderName(), "DRMON02");

  // The template itself stays without an index.
  EXPECT_FALSE(fs::exists(dir / "MONTH/DRMON.NSX"));
  // Noted before the close, so that an index rewritten either by the close or by the second open
  // would show as a changed time.
  const auto built = fs::last_write_time(dir / "MONTH/M202405.NSX");
  t.close();
  ASSERT_TRUE(DRMONTableOpen(t, "202405", dir.path()).isOk());
  EXPECT_EQ(fs::last_write_time(dir / "MONTH/M202405.NSX"), built);
}

TEST(TableLayouts, MonthAndYearTablesRefuseBadPeriodsAndNeedTheirTemplate) {
  TempDir dir;
  xb::Table t;
  // Each value breaks the year-and-month form differently: too short, month 13, a dash among six
  // characters, letters, and seven digits. Both openers must refuse them with the same code.
  for (const char* bad : {"2024", "202413", "2024-5", "abcdef", "2024005"}) {
    EXPECT_EQ(DRMONTableOpen(t, bad, dir.path()).code(), xb::StatusCode::InvalidArgument) << bad;
    EXPECT_EQ(SLCOINTableOpen(t, bad, dir.path()).code(), xb::StatusCode::InvalidArgument) << bad;
  }
  // The planner goes by year alone and takes it as a number; 99 is not read as a short form of
  // 1999.
  EXPECT_EQ(SLTIMETableOpen(t, 99, dir.path()).code(), xb::StatusCode::InvalidArgument);
  // Without a template the open fails and makes nothing.
  fs::create_directories(dir / "MONTH");
  // The MONTH folder is there and the period is valid, so the missing template is the only thing
  // that can make this open fail.
  EXPECT_FALSE(DRMONTableOpen(t, "202405", dir.path()).isOk());
  EXPECT_FALSE(fs::exists(dir / "MONTH/M202405.DBF"));
}

TEST(TableLayouts, CashBookAndPlannerCarryTheTemplatesRows) {
  TempDir dir;
  fs::create_directories(dir / "COIN");
  fs::create_directories(dir / "TIME");
  ASSERT_TRUE(SLCOINTableCreate(dir / "COIN/SLCOIN.DBF").isOk());
  ASSERT_TRUE(SLTIMETableCreate(dir / "TIME/SLTIME.DBF").isOk());
  {
    // The row goes into the template before any month is opened, and the scope ends the handle
    // before SLCOINTableOpen has to read that file.
    xb::Table tpl;
    ASSERT_TRUE(tpl.open(dir / "COIN/SLCOIN.DBF").isOk());
    ASSERT_NO_FATAL_FAILURE(addRow(tpl, {{"SLB02", "CARRY"}}));
  }
  xb::Table coin;
  ASSERT_TRUE(SLCOINTableOpen(coin, "202405", dir.path()).isOk());
  EXPECT_TRUE(fs::exists(dir / "COIN/DB202405.NSX"));
  // The new month starts with the template's row and not empty. The attendance month above had no
  // rows only because its template had none.
  EXPECT_EQ(coin.recCount(), 1u);
  EXPECT_EQ(coin.orderName(), "SLB01");
  ASSERT_TRUE(coin.goTop().isOk());
  EXPECT_EQ(coin.getTrimmed("SLB02"), "CARRY");

  xb::Table planner;
  ASSERT_TRUE(SLTIMETableOpen(planner, 2024, dir.path()).isOk());
  // The year's file is SL2024.DBF while the cash book's month is DB202405, so each opener adds its
  // own prefix.
  EXPECT_TRUE(fs::exists(dir / "TIME/SL2024.DBF"));
  EXPECT_EQ(planner.tagCount(), 1);
  EXPECT_EQ(planner.orderName(), "DATE");
}

TEST(TableLayouts, MissingIndexIsRebuiltWithAllTagsAndAnExistingOneIsTrusted) {
  TempDir dir;
  ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF").isOk());
  xb::Table t;
  ASSERT_TRUE(DRDTableOpen(t, dir.path()).isOk());
  // A row is put in before the index is removed, so that the rebuild has something to find; with
  // an empty table the seek below would prove nothing.
  ASSERT_NO_FATAL_FAILURE(addRow(t, {{"DRD01", "         7"}}));
  t.close();

  fs::remove(dir / "DRD.NSX");
  ASSERT_TRUE(DRDTableOpen(t, dir.path()).isOk());
  EXPECT_TRUE(fs::exists(dir / "DRD.NSX"));
  EXPECT_EQ(t.tagCount(), 11);
  EXPECT_EQ(t.orderName(), "DRD01");
  // Building tags needs the table exclusively, as the next test shows, but the caller must end up
  // with a shared one.
  EXPECT_EQ(t.mode(), xb::OpenMode::Shared);
  // The key is sought in its stored form, right-aligned in ten characters. Finding it shows that
  // the rebuild took in the existing row and did not merely create empty tags.
  ASSERT_TRUE(t.seek("         7", false).isOk());
  EXPECT_TRUE(t.found());
  t.close();

  // An index that exists but lacks a tag is not repaired by the open.
  fs::remove(dir / "DRD.NSX");
  {
    xb::Table partial;
    ASSERT_TRUE(partial.open(dir / "DRD.DBF", xb::OpenMode::Exclusive).isOk());
    // Just the first of the 11 tags is built, which gives an index file that exists but is
    // incomplete.
    ASSERT_TRUE(partial.indexTag(drdTable().tags[0]).isOk());
  }
  ASSERT_TRUE(DRDTableOpen(t, dir.path()).isOk());
  // The open looks at whether the index file exists and not at its contents, so whoever adds a tag
  // to a description must have existing index files removed or rebuilt.
  EXPECT_EQ(t.tagCount(), 1);
  EXPECT_FALSE(t.setOrder(std::string_view("DRD0430")));
  // A failed setOrder leaves the table in natural order rather than in the one set by the open.
  EXPECT_EQ(t.order(), 0);
}

TEST(TableLayouts, BuildingTagsWhileAnotherUserHoldsTheTableFails) {
  TempDir dir;
  ASSERT_TRUE(DRHTableCreate(dir / "DRH.DBF").isOk());
  xb::Table other;
  // Even a shared handle is enough to block the build. There is no index yet, so the open below
  // has to build one.
  ASSERT_TRUE(other.open(dir / "DRH.DBF", xb::OpenMode::Shared).isOk());
  xb::Table t;
  EXPECT_FALSE(DRHTableOpen(t, dir.path()).isOk());
  // No partial index may stay behind: later opens would accept it as it stands, as the test above
  // shows.
  EXPECT_FALSE(fs::exists(dir / "DRH.NSX"));
}

TEST(TableRegistry, ListsTheTablesOfEachMaintenanceWindowInOrder) {
  const std::vector<std::string> all{
      "ASDOC.DBF/SMT", "ASDOCLST.DBF", "SLBANK.DBF/SMT", "SLC.DBF/SMT", "SLCARD.DBF/SMT",
      "SLCMEM.DBF",    "SLCOM.DBF",    "SLD.DBF",        "SLDM.DBF",    "SLEVENT.DBF",
      "SLFAM.DBF",     "SLFRONT.DBF/SMT", "SLG.DBF",     "SLL.DBF",     "SLLENT.DBF/SMT",
      "SLLST.DBF",     "SLM.DBF/SMT",  "SLMS.DBF",       "SLRASA.DBF",  "SLWITH.DBF",
      "DRN.DBF/SMT",   "DRM.DBF/SMT",  "DRS.DBF",        "DRH.DBF/SMT", "CLOSEREC.DBF",
      "DRD.DBF/SMT",   "DRT.DBF",       "DRC.DBF",      "DRA.DBF",        "PLMM.DBF",    "PLYQ.DBF",
      "PLYH.DBF",      "PLYY.DBF",     "CIDLOG.DBF/SMT", "DRL.DBF"};
  std::vector<std::string> check, clear;
  for (const TableEntry& e : systemCheckTables()) check.push_back(e.fileText);
  for (const TableEntry& e : deleteAllTables()) clear.push_back(e.fileText);
  EXPECT_EQ(check, all);

  std::vector<std::string> withoutCodes = all;
  // Element 19 is SLWITH.DBF, the one table that the check window lists and the delete-all window
  // leaves out. The position shifts if an entry is inserted before it.
  withoutCodes.erase(withoutCodes.begin() + 19);
  EXPECT_EQ(clear, withoutCodes);
  // The backup leaves out the last two entries, CIDLOG and DRL, so a new table appended at the end
  // of the list would change which two are dropped here.
  EXPECT_EQ(backupTables(), std::vector<std::string>(all.begin(), all.end() - 2));
  // The text after the slash only tells that a memo file belongs to the table; the file name is
  // what stands before it.
  EXPECT_EQ(tableFileOf("DRM.DBF/SMT"), "DRM.DBF");
  EXPECT_EQ(tableFileOf("DRS.DBF"), "DRS.DBF");
}

TEST(TableRegistry, EveryEntryCreatesOpensAndCopiesItsOwnTable) {
  TempDir dir;
  for (const TableEntry& e : systemCheckTables()) {
    const std::string file = tableFileOf(e.fileText);
    SCOPED_TRACE(file);
    // All entries share one folder, so tables made earlier in the loop are still there when later
    // ones are opened.
    ASSERT_TRUE(e.create(dir / file).isOk());
    xb::Table t;
    XB_ASSERT_OK(e.open(t, dir.path()));
    // An entry paired with another table's opener could succeed on a file left by an earlier
    // round; the path gives it away.
    EXPECT_EQ(t.path().filename().string(), file);
    t.close();
    ASSERT_TRUE(e.create(dir / ("NEW_" + file)).isOk());
    xb::Table fresh, old;
    ASSERT_TRUE(fresh.open(dir / ("NEW_" + file), xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(old.open(dir / file, xb::OpenMode::Exclusive).isOk());
    // Both tables are empty and have the current layout. This shows that the entry's copier
    // accepts its own table, while the carrying of values is tested with the copiers.
    EXPECT_TRUE(e.copy(fresh, old).isOk());
  }
}

}  // namespace
