// The shared "highest + 1" allocator: the next number from a tag or a scan,
// its limits, and two processes taking numbers at once (on the folder,
// through the table server, or one each way).
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ServedDataFolder.h"
#include "TableRows.h"
#include "TempDir.h"
#include "UnitFixture.h"
#include "data/tables/TableProcedures.h"
#include "data/units/NumberAllocator.h"
#include "data/units/UnitOfWork.h"

namespace fs = std::filesystem;
using data::C;

namespace {

// With the tag the definition lists one tag on NO and ends in 1; without it the tag list is empty
// and the last field is 0. The same test body can then take numbers both ways.
data::TableDef keyTable(bool tagged, int width = 10) {
  return {"KEYS.DBF",
          {C("NO", width), C("NAME", 10)},
          0,
          tagged ? std::vector<xb::TagDef>{data::tag("NO")} : std::vector<xb::TagDef>{},
          tagged ? 1 : 0};
}

// Stops at the first failing step and returns its status. The delete names no row, so it relies on
// tryAddRow leaving the cursor on the row just added.
xb::Status addKey(xb::Table& t, const std::string& key, bool deleted = false) {
  xb::Status s = tryAddRow(t, {{"NO", key}});
  if (s && deleted) s = t.lock();
  if (s && deleted) s = t.deleteRecord();
  if (s && deleted) s = t.unlock();
  return s;
}

struct NextCase {
  const char* what;
  std::vector<std::pair<std::string, bool>> rows;  // key, deleted
  int width;
  std::string expected;  // empty: refused
};

// Keys are right-aligned in the field's width. Rows 3, 12 and 7 must give 13, where a row count
// would give 4. After 99 the next number is 100, three digits for a field of two, so it is
// refused.
const NextCase kNextCases[] = {
    {"an empty table starts at 1", {}, 10, "         1"},
    {"highest plus one, not count plus one",
     {{"         3", false}, {"        12", false}, {"         7", false}},
     10,
     "        13"},
    {"a deleted highest row does not count",
     {{"         4", false}, {"         9", true}},
     10,
     "         5"},
    {"blank and non-numeric keys are passed over",
     {{"         2", false}, {"", false}, {"      A100", false}},
     10,
     "         3"},
    {"a number wider than the field is refused", {{"99", false}}, 2, ""},
};

TEST(NumberAllocator, NextNumberByTagOrByScan) {
  for (bool tagged : {true, false}) {
    for (const NextCase& c : kNextCases) {
      SCOPED_TRACE(std::string(c.what) + (tagged ? " (tag)" : " (scan)"));
      TempDir dir;
      const data::TableDef def = keyTable(tagged, c.width);
      XB_ASSERT_OK(data::createTable(def, dir / def.fileName));
      xb::Table t;
      XB_ASSERT_OK(data::openTable(def, t, dir.path()));
      for (const auto& [key, deleted] : c.rows) XB_ASSERT_OK(addKey(t, key, deleted));
      // Counted after the setup rows are in: a refusal must leave this count as it is, a success
      // must raise it by exactly one.
      const uint32_t rows = t.recCount();
      std::string number;
      const xb::Status s = data::appendNumbered(t, "NO", &number);
      // A refusal must come as InvalidArgument with a message that speaks of the number, and must
      // leave no row behind. There is nothing to commit then, so the case ends here.
      if (c.expected.empty()) {
        EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
        EXPECT_TRUE(s.message().contains(QStringLiteral("번호"))) << s.message().toStdString();
        EXPECT_EQ(t.recCount(), rows);
        continue;
      }
      XB_ASSERT_OK(s);
      EXPECT_EQ(number, c.expected);
      // appendNumbered leaves the new row for its caller to finish: the caller commits it and
      // gives up the lock.
      XB_ASSERT_OK(t.commit());
      XB_ASSERT_OK(t.unlock());
      EXPECT_EQ(t.recCount(), rows + 1);
      EXPECT_EQ(t.getString("NO"), c.expected);
    }
  }
}

TEST(NumberAllocator, AFilterOnTheCursorNeitherHidesNumbersNorIsLost) {
  TempDir dir;
  const data::TableDef def = keyTable(true);
  XB_ASSERT_OK(data::createTable(def, dir / def.fileName));
  xb::Table t;
  XB_ASSERT_OK(data::openTable(def, t, dir.path()));
  XB_ASSERT_OK(addKey(t, "         1"));
  XB_ASSERT_OK(addKey(t, "         8"));
  // This filter shows only key 1. An allocator that looked through it would answer 2 instead of 9,
  // so the highest must be found past the filter, and the filter and order put back afterwards.
  XB_ASSERT_OK(t.setFilter("NO = \"         1\""));
  std::string number;
  XB_ASSERT_OK(data::appendNumbered(t, "NO", &number));
  XB_ASSERT_OK(t.commit());
  XB_ASSERT_OK(t.unlock());
  EXPECT_EQ(number, "         9");
  EXPECT_EQ(t.filter(), "NO = \"         1\"");
  EXPECT_EQ(t.order(), 1);
}

TEST(NumberAllocator, ANumberTakenInsideARolledBackUnitIsFreeAgain) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  std::string number;
  {
    // The unit lives in its own block because its destructor does the rollback when no commit
    // came. The row count and the second number below are checked only after that.
    data::UnitOfWork unit(dir.path());
    unit.lockTable(t.trip);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(unit.appendNumbered(t.trip, "NO", data::RowChange().setInt("FARE", 1), &number));
    EXPECT_EQ(number, "         2");
  }  // not committed
  EXPECT_EQ(t.trip.recCount(), 1u);
  XB_ASSERT_OK(data::appendNumbered(t.trip, "NO", &number));
  XB_ASSERT_OK(t.trip.commit());
  XB_ASSERT_OK(t.trip.unlock());
  EXPECT_EQ(number, "         2");
}

// Each process takes `count` numbers, one append at a time.
int takeNumbers(TableRoutes& routes, const data::TableDef& def, const fs::path& folder, int count) {
  // Each process opens its own table here, after the fork, so the two share no cursor. The return
  // codes 1, 2 and 3 tell a failed open, a failed take and a failed store apart; the child's
  // becomes its exit status.
  xb::Table t;
  if (!openTable(routes, def, t, folder)) return 1;
  for (int i = 0; i < count; ++i) {
    std::string number;
    if (!data::appendNumbered(t, "NO", &number)) return 2;
    if (!t.setString("NAME", std::to_string(getpid())) || !t.commit() || !t.unlock()) return 3;
  }
  return 0;
}

class NumberAllocatorAcrossProcesses : public ::testing::TestWithParam<Route> {};

INSTANTIATE_TEST_SUITE_P(Routes, NumberAllocatorAcrossProcesses, ::testing::ValuesIn(kAllRoutes),
                         routeName);

TEST_P(NumberAllocatorAcrossProcesses,
       TwoProcessesTakingFiveHundredEachGetAThousandDistinctNumbers) {
  constexpr int kEach = 500;
  for (bool tagged : {true, false}) {
    SCOPED_TRACE(tagged ? "by tag" : "by scan");
    TempDir dir;
    const data::TableDef def = keyTable(tagged);
    XB_ASSERT_OK(data::createTable(def, dir / def.fileName));
    {
      xb::Table first;  // builds the tag before both open it shared
      XB_ASSERT_OK(data::openTable(def, first, dir.path()));
    }
    // The opener knows just this one table and answers null for other names. It holds `def` by
    // reference, so `def` must be declared before `routes` and outlive it.
    TableRoutes routes(GetParam(), dir.path(), dataFolderOpener([&def](const std::string& name) {
                         return name == def.fileName ? &def : nullptr;
                       }));
    ASSERT_TRUE(routes.ready());
    const pid_t pid = fork();
    // _exit skips destructors in the child; a normal return would run TempDir's there too, on the
    // folder the parent is still using.
    if (pid == 0) _exit(takeNumbers(routes, def, dir.path(), kEach));
    EXPECT_EQ(takeNumbers(routes, def, dir.path(), kEach), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    xb::Table t;
    XB_ASSERT_OK(data::openTable(def, t, dir.path()));
    std::set<long> numbers;
    // Order 0 walks the rows themselves rather than the tag.
    t.setOrder(0);
    for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1)) numbers.insert(t.getInt("NO"));
    // A thousand rows with a thousand different numbers means no number was given twice. Lowest 1
    // and highest 1000 then leave no room for a gap either.
    EXPECT_EQ(t.recCount(), 2u * kEach);
    ASSERT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
  }
}

}  // namespace
