// The unit-of-work test tables, their three-table unit and snapshots.
#include "UnitFixture.h"

#include "ServedDataFolder.h"
#include "TableRows.h"
#include "TestText.h"
#include "data/tables/TableProcedures.h"
#include "data/units/IntentFile.h"
#include "data/units/IntentPool.h"
#include "data/units/UnitOfWork.h"

namespace fs = std::filesystem;
using data::C;
using data::M;
using data::N;

namespace unitfx {

// The definition is a function-local static, so the address that tableOpener() hands out stays
// valid for the whole process. AMT is 7 wide on purpose: row 1 holds 1000, so a fare of 9,999,000
// makes 10,000,000 and no longer fits.
const data::TableDef& statDef() {
  static const data::TableDef def{
      "STAT.DBF", {C("NO", 10), N("CNT", 10), N("AMT", 7)}, 0, {data::tag("NO")}};
  return def;
}
const data::TableDef& tripDef() {
  static const data::TableDef def{
      "TRIP.DBF", {C("NO", 10), N("FARE", 10), M("NOTE")}, 0, {data::tag("NO")}};
  return def;
}
const data::TableDef& recvDef() {
  static const data::TableDef def{
      "RECV.DBF", {C("NO", 10), N("FARE", 7), C("TEXT", 20)}, 0, {data::tag("NO")}};
  return def;
}

// Opens in a fixed order and stops at the first failure, returning that status. Tables opened
// before it are not closed here.
xb::Status Tables::open(const fs::path& folder, TableRoutes* routes) {
  auto openOne = [&](const data::TableDef& def, xb::Table& t) {
    return routes ? openTable(*routes, def, t, folder) : data::openTable(def, t, folder);
  };
  xb::Status s = openOne(statDef(), stat);
  if (s) s = openOne(tripDef(), trip);
  if (s) s = openOne(recvDef(), recv);
  return s;
}

// Matches the file name exactly, case included, and answers null for a name outside the three
// tables.
xb::ServedTableOpener tableOpener() {
  return dataFolderOpener([](const std::string& fileName) -> const data::TableDef* {
    for (const data::TableDef* def : {&statDef(), &tripDef(), &recvDef()}) {
      if (def->fileName == fileName) return def;
    }
    return nullptr;
  });
}

// The keys are right-aligned to the full width of NO: nine spaces and one digit make 10
// characters. Each step runs only if the one before succeeded, so the first error is what the
// caller gets.
xb::Status makeTables(const fs::path& folder) {
  for (const data::TableDef* def : {&statDef(), &tripDef(), &recvDef()}) {
    if (xb::Status s = data::createTable(*def, folder / def->fileName); !s) return s;
  }
  Tables t;
  xb::Status s = t.open(folder);
  if (s) s = tryAddRow(t.stat, {{"NO", "         1"}, {"CNT", int64_t(5)}, {"AMT", int64_t(1000)}});
  if (s) s = tryAddRow(t.stat, {{"NO", "         2"}, {"CNT", int64_t(0)}, {"AMT", int64_t(0)}});
  if (s)
    s = tryAddRow(t.trip, {{"NO", "         1"}, {"FARE", int64_t(9000)}, {"NOTE", cp("첫 운행")}});
  // Testing `s` in the condition ends the loop at the first failed row. The padding fits
  // single-digit numbers only.
  for (int64_t i = 1; s && i <= 3; ++i) {
    s = tryAddRow(
        t.recv,
        {{"NO", "         " + std::to_string(i)}, {"FARE", i * 1000}, {"TEXT", cp("접수")}});
  }
  return s;
}

// Clears `out` first. After a failure it may hold only some of the tables, so check the status
// before comparing.
xb::Status snapshot(const fs::path& folder, Snapshot* out, TableRoutes* routes) {
  out->clear();
  Tables t;
  if (xb::Status s = t.open(folder, routes); !s) return s;
  for (xb::Table* table : {&t.stat, &t.trip, &t.recv}) {
    std::vector<std::string>& rows = (*out)[table->path().filename().string()];
    // Record numbers start at 1 and include deleted rows, which show up with a leading "*" instead
    // of dropping out.
    for (uint32_t r = 1; r <= table->recCount(); ++r) {
      if (xb::Status s = table->goTo(r); !s) return s;
      std::string row = table->deleted() ? "*" : " ";
      for (int f = 0; f < table->fieldCount(); ++f) row += "|" + table->getString(f);
      rows.push_back(row);
    }
    // The tag must agree with the rows: a dropped row leaves no key.
    table->setOrder(1);
    rows.push_back("keys " + std::to_string(table->keyCount()));
  }
  return xb::Status::ok();
}

// Idle intent files that this process still keeps must be released first, or their folder would
// still be found.
bool noIntentFileLeft(const fs::path& folder) {
  data::releaseIntentFiles();
  std::error_code ec;
  return !fs::exists(data::undoFolderOf(folder), ec);
}

// All locks are declared before begin(), and remove() and update() work on the row that goTo()
// selected. With a fare of 2000, STAT row 1 goes from (5, 1000) to (6, 3000). commit() is reached
// only if every change succeeded.
xb::Status runThreeTableUnit(const fs::path& folder, int64_t fare, TableRoutes* routes) {
  Tables t;
  if (xb::Status s = t.open(folder, routes); !s) return s;
  data::UnitOfWork unit(folder);
  unit.lockRow(t.stat, 1);
  unit.lockTable(t.trip);
  unit.lockRow(t.recv, 2);
  if (xb::Status s = unit.begin(); !s) return s;
  xb::Status s = t.recv.goTo(2);
  if (s) s = unit.remove(t.recv);
  std::string no;
  if (s) {
    s = unit.appendNumbered(
        t.trip, "NO", data::RowChange().setInt("FARE", fare).setMemo("NOTE", cp("마감 메모")), &no);
  }
  if (s) s = t.stat.goTo(1);
  if (s) {
    s = unit.update(t.stat, data::RowChange().expectText("NO", "1").add("CNT", 1).add("AMT", fare));
  }
  if (s) s = unit.commit();
  return s;
}

}  // namespace unitfx
