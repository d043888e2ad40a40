// The migration copiers carry an old layout's rows into the current one:
// number keys normalised, later fields left blank when the old table lacks
// them or has them with another type, derived keys recomputed.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TableDef.h"
#include "data/tables/TableRegistry.h"
#include "data/tables/TripTables.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;
using data::C;
using data::L;
using data::M;
using data::N;
using fixture::cp;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// An old table at `dbf` with `layout` and the given rows.
void makeOldTable(const fs::path& dbf, const xb::Layout& layout, const std::vector<Values>& rows) {
  // A failed fatal assertion leaves only this helper, not the test that called it; the caller then
  // meets the missing or short table at its own open or row count.
  XB_ASSERT_OK(xb::createTable(dbf, layout, 250));
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
  for (const Values& row : rows) {
    // Without the wrapper a fatal failure inside addRow would end addRow alone, and the loop would
    // go on to the next row.
    ASSERT_NO_FATAL_FAILURE(addRow(t, FieldValues(row.begin(), row.end())));
  }
}

// Brings each field type to text so that expected rows can be plain strings. Numbers come back in
// decimal without padding, logicals as T or F. Text loses its trailing blanks but keeps leading
// ones, which is what lets a right-aligned key such as "        12" be told from "12".
std::string readValue(const xb::Table& t, const std::string& field) {
  switch (t.fieldType(field)) {
    case 'N': return std::to_string(t.getInt(field));
    case 'L': return t.getBool(field) ? "T" : "F";
    case 'M': return t.getMemo(field);
    default: return t.getTrimmed(field);
  }
}

// One migration scenario: oldLayout and oldRow make the old table, create makes the new one, and
// copy is run between them. A field of the new row that expected does not list goes unchecked, so
// a case names just the fields its rule touches.
struct CopyCase {
  const char* what;
  data::TableCreator create;
  data::TableCopier copy;
  xb::Layout oldLayout;
  Values oldRow;
  Values expected;  // fields of the one new row (text trailing blanks cut)
};

// Many expected values are joins of several old fields. In the customer card of an older layout,
// SLM55 is not carried from "search" but rebuilt from SLM01 "kim", SLM02 without its blank
// "12ga3456", SLM27 "123" and the digits of SLM12 "01012345678". In the older customer table SLM65
// is "parkj", then "023" from SLM27, "4" from SLM34, "0101" from SLM12, "ab" from SLM24 and "vip"
// from SLM04. The order of the parts matters, as the whole string is compared.
std::vector<CopyCase> copyCases() {
  // Similar fields follow different rules in different tables, so a rule must not be moved from
  // one copier to another on the strength of a field name. The telephone "123" gives a blank CID12
  // in the closed trip table but "123" in CID27 of the customer card. DRN65 starts with the
  // zero-filled "0000000012" although DRN01 beside it becomes blank-filled. SLM99 is blanked in
  // the customer tables but kept in the planner. Two-digit years go both ways: 05 becomes 2005 and
  // 98 becomes 1998.
  return {
      // Zero-filled number keys become blank-filled, right-aligned keys.
      {"driver number", DRNTableCreate, DRNTableCopy,
       {C("DRN01", 10), C("DRN03", 10), M("DRN88")},
       {{"DRN01", "0000000012"}, {"DRN03", "kim lee"}, {"DRN88", "memo"}},
       {{"DRN01", "        12"}, {"DRN65", "0000000012KIMLEE"}, {"DRN88", "memo"},
        {"DRN07", ""}, {"DRN40", "0"}}},
      {"all-zero driver number keeps its last digit", DRNTableCreate, DRNTableCopy,
       {C("DRN01", 10)}, {{"DRN01", "0000000000"}}, {{"DRN01", "         0"}}},
      {"attendance driver number", DRMONTableCreate, DRMONTableCopy,
       {C("DRMON01", 10), C("DRMON02", 10), C("D05", 2), C("D05A", 55), C("D01A", 55)},
       {{"DRMON01", "0000000007"}, {"DRMON02", "lee"}, {"D05A", "trip 5"}},
       {{"DRMON01", "         7"}, {"DRMON02", "lee"}, {"D05A", "trip 5"}, {"D05M", ""}}},
      {"invoice customer number and two-digit year", ASDOCTableCreate, ASDOCTableCopy,
       {C("ASDOC01", 10), C("ASDOC02", 10), M("ASDOC88")},
       {{"ASDOC01", "0000000123"}, {"ASDOC02", "05.03.02"}, {"ASDOC88", "m"}},
       {{"ASDOC01", "       123"}, {"ASDOC02", "2005.03.02"}, {"ASDOC88", "m"}}},
      {"document line without its year", ASDOCLSTTableCreate, ASDOCLSTTableCopy,
       {C("LST01", 10), C("LST02", 10), N("LST18", 2)},
       {{"LST01", "0000000045"}, {"LST02", "9"}, {"LST18", "10"}},
       {{"LST01", "        45"}, {"LST10", ""}, {"LST18", "10"}}},

      // A later field the old table lacks stays 0 or blank.
      {"reception without points", DRDTableCreate, DRDTableCopy,
       {C("DRD01", 10), N("DRD11", 10), C("DRD12", 14), N("DRD44", 10)},
       {{"DRD01", "         3"}, {"DRD11", "15000"}, {"DRD12", "010-12 34"}, {"DRD44", "15"}},
       {{"DRD01", "         3"}, {"DRD11", "15000"}, {"DRD43", "0"}, {"DRD44", "15"},
        {"CID12", "0101234"}, {"DRD13", ""}}},
      {"closed trip with a short telephone", DRHTableCreate, DRHTableCopy,
       {C("DRH01", 10), C("DRH12", 14), C("DRH31", 14)},
       {{"DRH01", "         1"}, {"DRH12", "123"}, {"DRH31", "0101234"}},
       {{"DRH12", "123"}, {"CID12", ""}, {"DRH31", "0101234"}}},
      {"closed trip with a telephone", DRHTableCreate, DRHTableCopy, {C("DRH12", 14)},
       {{"DRH12", "031-1234"}}, {{"CID12", "0311234"}}},
      {"ledger without time and remark", SLLSTTableCreate, SLLSTTableCopy,
       {C("SLLST01", 11), N("SLLST04", 8), N("SLLST07", 10)},
       {{"SLLST01", "         1M"}, {"SLLST04", "500"}, {"SLLST07", "-200"}},
       {{"SLLST01", "         1M"}, {"SLLST04", "500"}, {"SLLST07", "-200"}, {"SLLST08", ""}}},
      {"attendance without state marks", DRMONTableCreate, DRMONTableCopy,
       {C("DRMON01", 10), C("D01S", 5), C("D02E", 5), N("D01C", 10), N("D31D", 10)},
       {{"D01S", "08:00"}, {"D02E", "18:00"}, {"D01C", "3"}, {"D31D", "45000"}},
       {{"D01S", "08:00"}, {"D02E", "18:00"}, {"D01C", "3"}, {"D31D", "45000"}, {"D01M", ""}}},
      {"customer statistics lose their selection mark", DRSTableCreate, DRSTableCopy,
       {C("SLM05", 10), C("SLM99", 6), N("DRS05", 6)},
       {{"SLM05", "         4"}, {"SLM99", "123456"}, {"DRS05", "70"}},
       {{"SLM05", "         4"}, {"SLM99", ""}, {"DRS05", "70"}, {"DRS09", "0"}}},

      // A field whose type changed is not carried.
      {"fare kind stored as a number", DRCTableCreate, DRCTableCopy,
       {C("DRC12", 12), N("DRC05", 6), N("DRC06", 4)},
       {{"DRC12", "A"}, {"DRC05", "9000"}, {"DRC06", "12"}},
       {{"DRC12", "A"}, {"DRC05", "9000"}, {"DRC06", ""}}},
      {"driver rate stored as text", DRNTableCreate, DRNTableCopy,
       {C("DRN01", 10), C("DRN40", 10), C("DRN09", 14)},
       {{"DRN01", "         1"}, {"DRN40", "30"}, {"DRN09", "800101-1234567"}},
       {{"DRN40", "0"}, {"DRN09", "8001011234567"}}},
      {"reception memo kept as text", DRDTableCreate, DRDTableCopy,
       {C("DRD01", 10), C("DRD25", 10)}, {{"DRD25", "stop"}}, {{"DRD25", ""}}},
      {"details key without owner letter", SLCOMTableCreate, SLCOMTableCopy,
       {C("SLCOM01", 10), C("SLCOM02", 20)}, {{"SLCOM01", "        12"}, {"SLCOM02", "x"}},
       {{"SLCOM01", "        12M"}, {"SLCOM02", "x"}}},
      {"details key with owner letter", SLCOMTableCreate, SLCOMTableCopy, {C("SLCOM01", 11)},
       {{"SLCOM01", "        12C"}}, {{"SLCOM01", "        12C"}}},

      // Derived fields of the customer and shop tables.
      {"customer card of an older layout", DRMTableCreate, DRMTableCopy,
       {C("SLM01", 10), C("SLM02", 26), C("SLM05", 10), C("SLM12", 14), C("SLM27", 14),
        C("SLM22", 40), C("SLM23", 40), M("SLM88"), C("DRM01", 40), C("DRM02", 40),
        C("SLM55", 70), C("SLM99", 6)},
       {{"SLM01", "kim"}, {"SLM02", "12ga 3456"}, {"SLM05", "         1"},
        {"SLM12", "010 1234 5678"}, {"SLM27", "123"}, {"SLM22", "Seoul Jung"},
        {"SLM23", "1-2 ho"}, {"SLM88", "old memo"}, {"DRM01", "  left  "}, {"DRM02", ""},
        {"SLM55", "search"}, {"SLM99", "654321"}},
       {{"SLM03", "3456"}, {"SLM12", "010-1234-5678"}, {"CID12", "01012345678"},
        {"SLM12N", "5678"}, {"SLM27", "123"}, {"CID27", "123"}, {"SLM27N", ""},
        {"SLM66", "SeoulJung1-2ho"}, {"SLM88", "old memo,left,"}, {"DRM01", ""},
        {"DRM02", ""}, {"SLM55", "kim12ga345612301012345678"}, {"SLM99", ""}, {"SLM56", ""},
        {"SMS_NO", "F"}}},
      {"customer card of the current layout keeps its details", DRMTableCreate, DRMTableCopy,
       {C("SLM56", 70), C("DRD06", 12), C("DRD08", 12), C("DRM01", 40), C("DRM02", 40),
        M("SLM88"), L("SMS_NO"), N("DRM03", 4)},
       {{"DRD06", "station"}, {"DRM01", "gate 2"}, {"DRM02", "north"}, {"SLM88", "m"},
        {"SMS_NO", "T"}, {"DRM03", "7"}},
       {{"DRD06", "station"}, {"DRM01", "gate 2"}, {"SLM56", "gate2north"}, {"SLM88", "m"},
        {"SMS_NO", "T"}, {"DRM03", "7"}}},
      {"shop telephones and keys", SLCTableCreate, SLCTableCopy,
       {C("SLM05", 10), C("SLM12", 14), C("SLM13", 14), C("SLM27", 14), C("SLM34B", 14),
        C("SLM54", 1), C("SLM22", 40), C("SLM23", 40), C("SLM66", 100), M("SLM88")},
       {{"SLM05", "         2"}, {"SLM12", "1234"}, {"SLM13", "12345"},
        {"SLM27", "0311234567"}, {"SLM34B", "0212345678"}, {"SLM54", " "},
        {"SLM22", "  Busan  "}, {"SLM23", ""}},
       {{"SLM12", "   -1234"}, {"CID12", ""}, {"SLM12N", ""}, {"CID13", "12345"},
        {"SLM13N", "2345"}, {"SLM27", "031-123-4567"}, {"CID27", "0311234567"},
        {"SLM27N", "4567"}, {"SLM34B", ""}, {"CID34B", ""}, {"SLM54", "2"},
        {"SLM22", "Busan"}, {"SLM23", ""}, {"SLM66", "Busan"}}},
      {"shop payment method kept", SLCTableCreate, SLCTableCopy, {C("SLM54", 1), M("SLM88")},
       {{"SLM54", "1"}}, {{"SLM54", "1"}}},
      {"older customer table", SLMTableCreate, SLMTableCopy,
       {C("SLM01", 10), C("SLM04", 10), C("SLM07", 10), C("SLM12", 14), C("SLM24", 30),
        C("SLM27", 14), C("SLM34", 14), C("SLM99", 4), M("SLM88")},
       {{"SLM01", "park j"}, {"SLM04", "vip"}, {"SLM07", "98.07.06"}, {"SLM12", "010-1"},
        {"SLM24", "a b"}, {"SLM27", "02-3"}, {"SLM34", "4"}, {"SLM99", "1234"}},
       {{"SLM07", "1998.07.06"}, {"SLM65", "parkj02340101abvip"}, {"SLM99", ""},
        {"SLM53", "0"}}},
      {"code list entries lose their list numbers", SLWITHTableCreate, SLWITHTableCopy,
       {C("SLM04", 10), C("SLC14", 40), C("SLCOM12", 10), C("ASM03", 22)},
       {{"SLM04", "01.VIP"}, {"SLC14", "A.Hotel"}, {"SLCOM12", "10000"}, {"ASM03", "1."}},
       {{"SLM04", "VIP"}, {"SLC14", "Hotel"}, {"SLCOM12", "10000"}, {"SLCOM13", ""},
        {"ASM03", ""}}},
      {"planner keeps its selection mark", SLTIMETableCreate, SLTIMETableCopy,
       {C("DATE", 10), C("SLM99", 9), M("MEMO1"), N("STR1", 5)},
       {{"DATE", "2024.05.01"}, {"SLM99", "X"}, {"MEMO1", "plan"}, {"STR1", "5"}},
       {{"DATE", "2024.05.01"}, {"SLM99", "X"}, {"MEMO1", "plan"}, {"STR1", ""}}},
      {"shop sales rows", PLTableCreate, PLTableCopy,
       {C("PL01", 6), C("PL02", 10), N("PL05", 10)},
       {{"PL01", "202405"}, {"PL02", "         1"}, {"PL05", "300000"}},
       {{"PL01", "202405"}, {"PL05", "300000"}, {"PL07", "0"}}},
  };
}

TEST(TableCopiers, CarryConvertAndDeriveTheFieldsOfAnOldRow) {
  // Some copiers put up a notice, as the memo loss test below shows, so this object is alive
  // before the first copier runs. Its contents are not examined here.
  ScriptedMessageBoxes boxes;
  for (const CopyCase& c : copyCases()) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because all of them use the names OLD.DBF and NEW.DBF. It is
    // declared before the tables and so outlives them.
    TempDir dir;
    makeOldTable(dir / "OLD.DBF", c.oldLayout, {c.oldRow});
    // The new table comes from the real creator, not from the case, so the copier is held to the
    // current layout.
    ASSERT_TRUE(c.create(dir / "NEW.DBF").isOk());
    xb::Table fresh, old;
    ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
    XB_ASSERT_OK(c.copy(fresh, old));
    // Checked before the fields are read: a copier that returns success without appending anything
    // would otherwise be judged on a row that is not there.
    ASSERT_EQ(fresh.recCount(), 1u);
    ASSERT_TRUE(fresh.goTop().isOk());
    for (const auto& [field, want] : c.expected) {
      // Tells a field that is missing from the new layout, or misspelt in the case, from one that
      // exists and is blank. Many expected values are "".
      ASSERT_NE(fresh.fieldIndex(field), -1) << field;
      EXPECT_EQ(readValue(fresh, field), want) << field;
    }
  }
}

TEST(TableCopiers, CustomerCardMemoJoinKeepsKoreanText) {
  TempDir dir;
  // The second row has a memo but neither DRM01 nor DRM02, which are the two fields that get
  // joined onto the memo. The old layout also has few fields, so the copier must cope with the
  // absence of all the rest.
  makeOldTable(dir / "OLD.DBF", {C("SLM05", 10), M("SLM88"), C("DRM01", 40), C("DRM02", 40)},
               {{{"SLM88", cp("단골")}, {"DRM01", cp(" 정문 ")}, {"DRM02", cp("후문")}},
                {{"SLM88", cp("메모만")}}});
  ASSERT_TRUE(DRMTableCreate(dir / "NEW.DBF").isOk());
  xb::Table fresh, old;
  ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
  ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
  ASSERT_TRUE(DRMTableCopy(fresh, old).isOk());
  ASSERT_TRUE(fresh.goTop().isOk());
  // Each part is trimmed before the join: the blanks around the DRM01 text are gone, and single
  // commas separate the three parts.
  EXPECT_EQ(fresh.getMemo("SLM88"), cp("단골,정문,후문"));
  ASSERT_TRUE(fresh.skip(1).isOk());
  // With both extra fields blank no comma is added. With just one of them blank the comma stays,
  // as the older customer card above shows with "old memo,left,".
  EXPECT_EQ(fresh.getMemo("SLM88"), cp("메모만"));
}

TEST(TableCopiers, RebuiltCounterAndCallerLogStartEmpty) {
  // These two copiers return success without carrying rows, unlike the others tested here. A
  // change that routed them through the common copying would break this expectation.
  const std::pair<data::TableCreator, data::TableCopier> tables[] = {
      {DRLTableCreate, DRLTableCopy}, {CIDLOGTableCreate, CIDLOGTableCopy}};
  for (auto [create, copy] : tables) {
    TempDir dir;
    // Both tables come from the same creator, so the row below would fit the new table. That it
    // does not arrive is the copier's doing and not a mismatch of layouts.
    ASSERT_TRUE(create(dir / "OLD.DBF").isOk());
    ASSERT_TRUE(create(dir / "NEW.DBF").isOk());
    {
      // The inner scope ends this handle before the same file is opened exclusively again below.
      xb::Table old;
      ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
      // No values are given, so the row is blank, yet it still counts as a record that could have
      // been carried.
      ASSERT_NO_FATAL_FAILURE(addRow(old, {}));
    }
    xb::Table fresh, old;
    ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(copy(fresh, old).isOk());
    EXPECT_EQ(fresh.recCount(), 0u);
  }
}

TEST(TableCopiers, DeletedOldRowsAreNotCarried) {
  TempDir dir;
  // Three rows with the middle one to be deleted: the copier has to step over a gap and go on,
  // which a deleted last row would not show.
  makeOldTable(dir / "OLD.DBF", {C("DRT01", 7), C("DRT02", 40)},
               {{{"DRT01", "A"}}, {{"DRT01", "B"}}, {{"DRT01", "C"}}});
  {
    // Scoped so that this exclusive handle is gone before the copy opens OLD.DBF again.
    xb::Table old;
    ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
    // Records count from 1, so this is row "B".
    ASSERT_TRUE(old.goTo(2).isOk());
    // The delete is committed while the lock is still held, and the lock is given up only
    // afterwards.
    ASSERT_TRUE(old.lock().isOk());
    ASSERT_TRUE(old.deleteRecord().isOk());
    ASSERT_TRUE(old.commit().isOk());
    ASSERT_TRUE(old.unlock().isOk());
  }
  ASSERT_TRUE(DRTTableCreate(dir / "NEW.DBF").isOk());
  xb::Table fresh, old;
  ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
  ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
  ASSERT_TRUE(DRTTableCopy(fresh, old).isOk());
  // The deleted row is left out altogether, not carried over with its mark: the new table has two
  // records, A directly followed by C.
  ASSERT_EQ(fresh.recCount(), 2u);
  ASSERT_TRUE(fresh.goTop().isOk());
  EXPECT_EQ(fresh.getTrimmed("DRT01"), "A");
  ASSERT_TRUE(fresh.skip(1).isOk());
  EXPECT_EQ(fresh.getTrimmed("DRT01"), "C");
}

TEST(TableCopiers, AValueTooWideForItsNewFieldFailsWithoutAHalfRow) {
  TempDir dir;
  // The old DRC05 is wide enough for both numbers; the new one takes 9000 but not the eight digits
  // of 12345678. The good row comes first so that the test can see what a failure part way leaves
  // behind.
  makeOldTable(dir / "OLD.DBF", {C("DRC12", 12), N("DRC05", 10)},
               {{{"DRC12", "ok"}, {"DRC05", "9000"}}, {{"DRC12", "big"}, {"DRC05", "12345678"}}});
  ASSERT_TRUE(DRCTableCreate(dir / "NEW.DBF").isOk());
  xb::Table fresh, old;
  ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
  ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
  // The number is neither cut nor blanked to make it fit: the whole copy reports failure. Rows
  // copied before that point stay, so a caller cannot take a failed copy for an untouched new
  // table.
  EXPECT_FALSE(DRCTableCopy(fresh, old).isOk());
  uint32_t visible = 0;
  // The walk also stops on a failed status, so an error in goTop or skip cannot turn it into an
  // endless loop.
  for (xb::Status s = fresh.goTop(); s && !fresh.eof(); s = fresh.skip(1)) ++visible;
  // Counted by walking as well as by recCount, since a row that was appended and then deleted
  // would be missing from the walk but still be a record.
  EXPECT_EQ(visible, 1u);
  EXPECT_EQ(fresh.recCount(), 1u);  // not even a deleted blank row is left
}

struct MemoLossCase {
  const char* what;
  data::TableCreator create;
  data::TableCopier copy;
  xb::Layout oldLayout;
  int rows;
  const char* label;  // expected in the notice; nullptr: no notice
};

// The notice depends on three things at once: the copier is one that gives it, the old table has
// at least one row, and its memo field is missing or is not of memo type.
TEST(TableCopiers, MemoLossNoticeOnceWhenAnOldTableWithRowsHadNoMemo) {
  // The pairs differ in one condition each. Shops without a memo give a notice for 2 rows and none
  // for 0. The planner's MEMO1 exists but as text, which counts as having no memo. The customer
  // table has no memo either, yet its copier stays silent.
  const MemoLossCase cases[] = {
      {"shops without memo", SLCTableCreate, SLCTableCopy, {C("SLM05", 10)}, 2,
       "업체관리(OLD.DBF)"},
      {"empty shops without memo", SLCTableCreate, SLCTableCopy, {C("SLM05", 10)}, 0, nullptr},
      {"shops with memo", SLCTableCreate, SLCTableCopy, {C("SLM05", 10), M("SLM88")}, 2, nullptr},
      {"deposit book without memo", SLBANKTableCreate, SLBANKTableCopy, {C("SLB01", 10)}, 1,
       "예금관리(OLD.DBF)"},
      {"planner with a text memo", SLTIMETableCreate, SLTIMETableCopy,
       {C("DATE", 10), C("MEMO1", 10)}, 1, "일정관리(OLD.DBF)"},
      {"customers lose no memo notice", DRMTableCreate, DRMTableCopy, {C("SLM05", 10)}, 1,
       nullptr},
  };
  for (const MemoLossCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so shown() starts empty and a notice from an earlier case cannot be
    // counted here.
    ScriptedMessageBoxes boxes;
    TempDir dir;
    // The rows are blank. Their number alone matters: 0 for the empty table, and 2 to show that
    // the notice does not come once per row.
    makeOldTable(dir / "OLD.DBF", c.oldLayout, std::vector<Values>(c.rows, Values{}));
    ASSERT_TRUE(c.create(dir / "NEW.DBF").isOk());
    xb::Table fresh, old;
    ASSERT_TRUE(fresh.open(dir / "NEW.DBF", xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(c.copy(fresh, old).isOk());
    // The loss of the memo does not hold back the rows; they are carried with or without a notice.
    EXPECT_EQ(fresh.recCount(), uint32_t(c.rows));
    if (!c.label) {
      EXPECT_TRUE(boxes.shown().empty());
      continue;
    }
    // Exactly one, even for the two shop rows. Being fatal, the check also protects the access to
    // element 0 below.
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the part that names the table and its file is fixed, so the rest of the wording may
    // change freely.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.label)));
  }
}

TEST(TableCopiers, SecondAddressLineIsFilledOnlyForTheOfficeProgram) {
  // Case is ignored and .exe may be there or not, but otherwise the whole name has to match:
  // pelmor-mkdata begins with the right letters and is still refused, as is an empty name. The
  // test program's own name is among those that answer false.
  const std::pair<const char*, bool> cases[] = {
      {"pelmor", true},     {"PELMOR.EXE", true}, {"Pelmor.exe", true},
      {"tests_data", false}, {"pelmor-mkdata", false}, {"", false}};
  for (const auto& [name, fills] : cases) EXPECT_EQ(data::fillsSecondAddressLine(name), fills) << name;
}

TEST(TableCopiers, CodeListNumbersAreDroppedByTheirTwoRules) {
  // A prefix goes if it is two digits and a dot, or a single digit or capital letter and a dot.
  // "a.bar" stays for its small letter, "AB.C" for its two letters, and "12" and "01-2" for want
  // of a dot. Only one prefix is cut, so "1..x" leaves ".x", and an entry that is nothing but a
  // prefix, "1.", becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"01.Taxi", "Taxi"}, {"99.Van", "Van"},   {"A.Hotel", "Hotel"}, {"7.Bar", "Bar"},
      {"a.bar", "a.bar"},  {"AB.C", "AB.C"},    {"1..x", ".x"},       {"12", "12"},
      {"", ""},            {"1.", ""},          {"Taxi", "Taxi"},     {"01-2", "01-2"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(data::withoutListNumber(in), out) << in;
}

}  // namespace
