// The tags order and select rows as the windows rely on: amounts from the
// largest down, newest receptions first, empty or short keys left out.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TableRegistry.h"
#include "data/tables/TripTables.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

using Row = FieldValues;

// Writes rows into a fresh table through its create and open functions, selects one tag, and
// compares a field read along that tag with an expected list. The first test runs a table of
// cases, each with its own folder, so no case sees another's rows. A row that a tag leaves out
// shows up as a shorter list. The second test does the same by hand for a month table, whose day
// tag sorts on two fields.
struct TagCase {
  const char* what;
  data::TableCreator create;
  data::TableOpener open;
  // The creator gets this name joined to the folder, the opener only the folder, so it must be the
  // name the opener looks for.
  const char* file;
  std::vector<Row> rows;
  const char* tag;
  const char* field;                  // read along the tag
  std::vector<std::string> expected;  // trimmed values in tag order
};

// Rows are entered in an order that differs from the expected one, so plain record order fails
// every case. With PL05 at 100, 300, -50 and 200 for A to D, largest first gives B, D, A, C.
std::vector<TagCase> tagCases() {
  return {
      {"largest sales of the period first", PLTableCreate, PLMMTableOpen, "PLMM.DBF",
       {{{"PL02", "A"}, {"PL05", "100"}}, {{"PL02", "B"}, {"PL05", "300"}},
        {{"PL02", "C"}, {"PL05", "-50"}}, {{"PL02", "D"}, {"PL05", "200"}}},
       "PL05", "PL02", {"B", "D", "A", "C"}},
      {"shop and period", PLTableCreate, PLYQTableOpen, "PLYQ.DBF",
       {{{"PL02", "         2"}, {"PL01", "202402"}}, {{"PL02", "         1"}, {"PL01", "202403"}},
        {{"PL02", "         1"}, {"PL01", "202401"}}},
       "PL02", "PL01", {"202401", "202403", "202402"}},
      {"highest total points first", DRSTableCreate, DRSTableOpen, "DRS.DBF",
       {{{"SLM05", "1"}, {"DRS05", "5"}}, {{"SLM05", "2"}, {"DRS05", "70"}},
        {{"SLM05", "3"}, {"DRS05", "20"}}},
       "DRS05", "SLM05", {"2", "3", "1"}},
      {"telephone keys of five digits or fewer left out", DRMTableCreate, DRMTableOpen,
       "DRM.DBF",
       {{{"SLM05", "1"}, {"CID27", "12345"}}, {{"SLM05", "2"}, {"CID27", "025551234"}},
        {{"SLM05", "3"}}},
       "CID27", "SLM05", {"2"}},
      {"empty vehicle search keys left out", DRMTableCreate, DRMTableOpen, "DRM.DBF",
       {{{"SLM05", "1"}, {"SLM03", "3456"}}, {{"SLM05", "2"}}}, "SLM03", "SLM05", {"1"}},
      {"newest reception of the day first", DRDTableCreate, DRDTableOpen, "DRD.DBF",
       {{{"DRD04", "2024.05.15"}, {"DRD30", "1"}}, {{"DRD04", "2024.05.15"}, {"DRD30", "2"}},
        {{"DRD04", "2024.05.14"}, {"DRD30", "9"}}},
       "DRD0430", "DRD30", {"2", "1", "9"}},
      {"a driver's closed trips by date and time", DRHTableCreate, DRHTableOpen, "DRH.DBF",
       {{{"DRH10", "1"}, {"DRH04", "2024.05.02"}, {"DRH15", "08:00"}},
        {{"DRH10", "1"}, {"DRH04", "2024.05.01"}, {"DRH15", "21:00"}},
        {{"DRH10", "1"}, {"DRH04", "2024.05.01"}, {"DRH15", "07:00"}}},
       "DRH10", "DRH15", {"07:00", "21:00", "08:00"}},
      {"one route entry per departure name", DRATableCreate, DRATableOpen, "DRA.DBF",
       {{{"DRA12", "STATION"}, {"DRA22", "A"}}, {{"DRA12", "STATION"}, {"DRA22", "B"}},
        {{"DRA12", "AIRPORT"}, {"DRA22", "C"}}},
       "DRA1U", "DRA12", {"AIRPORT", "STATION"}},
  };
}

// A failed move ends the walk just as the end of the table does, so an error appears as missing
// values in the comparison.
std::vector<std::string> readAlong(xb::Table& t, const char* field) {
  std::vector<std::string> values;
  for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1)) {
    std::string v = t.getTrimmed(field);
    // Trimming leaves leading blanks, so they are cut here. An all-blank value yields an empty
    // string, since passing npos to substr would throw.
    values.push_back(v.substr(v.find_first_not_of(' ') == std::string::npos
                                  ? v.size()
                                  : v.find_first_not_of(' ')));
  }
  return values;
}

TEST(TagOrders, TagsOrderAndSelectRowsByTheirKeysAndConditions) {
  for (const TagCase& c : tagCases()) {
    SCOPED_TRACE(c.what);
    // Declared before the table, so the table is destroyed first.
    TempDir dir;
    ASSERT_TRUE(c.create(dir / c.file).isOk());
    xb::Table t;
    ASSERT_TRUE(c.open(t, dir.path()).isOk());
    for (const Row& r : c.rows) addRow(t, r);
    ASSERT_TRUE(t.setOrder(std::string_view(c.tag)));
    EXPECT_EQ(readAlong(t, c.field), c.expected);
  }
}

TEST(TagOrders, DayTagOrdersDriversByBoardStateThenAssignment) {
  TempDir dir;
  // Only the template is made; the month's table gets no creation step of its own here.
  ASSERT_TRUE(MONTHTemplateCreate(dir.path()).isOk());
  xb::Table t;
  ASSERT_TRUE(DRMONTableOpen(t, "202405", dir.path()).isOk());
  addRow(t, {{"DRMON02", "R1"}, {"D05M", "R"}, {"D05A", "AAAAAA"}});
  // W2 and W1 differ only in the seventh character, so their keys are equal and W2, entered first,
  // stays ahead.
  addRow(t, {{"DRMON02", "W2"}, {"D05A", "BBBBBBZ"}});
  addRow(t, {{"DRMON02", "D1"}, {"D05M", "D"}, {"D05A", "CCCCCC"}});
  addRow(t, {{"DRMON02", "W1"}, {"D05A", "BBBBBBA"}});
  ASSERT_TRUE(t.setOrder(std::string_view("D05A")));
  // Equal keys (state and first six characters) keep the order of entry.
  EXPECT_EQ(readAlong(t, "DRMON02"), (std::vector<std::string>{"W2", "W1", "D1", "R1"}));
}

}  // namespace
