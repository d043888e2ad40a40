// A build that sorts its keys in many runs spilled to scratch files gives
// the same index, byte for byte, as one that sorts them all in memory, and
// leaves no scratch file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../TableFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/FileHandle.h"
#include "platform/table/index/KeyRuns.h"

namespace {

namespace fs = std::filesystem;

// Unique keys repeated across runs, a key wider than the part a sort
// compares first, a condition, a descending number.
const std::vector<xb::TagDef> kTags = {
    {"NO", "NO", "", false, true},
    {"DAYTMDRV", "DAY+TM+DRV", "", false, false},
    {"DRV", "DRV", "!EMPTY(DRV)", false, false},
    {"FARE", "FARE", "", true, false},
    {"DAY", "DAY", "", false, false},
};

// Restores the build budget the test found.
class BudgetGuard {
 public:
  explicit BudgetGuard(size_t bytes) : before_(xb::indexBuildBudget()) { xb::setIndexBuildBudget(bytes); }
  ~BudgetGuard() { xb::setIndexBuildBudget(before_); }

 private:
  size_t before_;
};

// A table of `rows` generated trips without an index.
void makeTable(const fs::path& dbf, int rows) {
  XB_ASSERT_OK(xb::createTable(dbf, tabletest::tripLayout(), 10));
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
  std::mt19937 gen(5);
  for (int i = 1; i <= rows; ++i) {
    const int day = 1 + int(gen() % 28);
    tabletest::appendTrip(t, {tabletest::tripNumber(int(gen() % 900)),
                              "2024.03." + std::string(day < 10 ? "0" : "") + std::to_string(day),
                              std::to_string(10 + gen() % 14) + ":" + std::to_string(10 + gen() % 50),
                              gen() % 4 == 0 ? "" : "D" + std::to_string(gen() % 300),
                              int64_t(gen() % 90000), ""});
  }
}

// The table's index built anew from nothing; its bytes.
std::string buildIndex(const fs::path& dbf) {
  const fs::path nsx = xb::siblingFile(dbf, "NSX");
  fs::remove(nsx);
  {
    xb::Table t;
    EXPECT_TRUE(t.open(dbf, xb::OpenMode::Exclusive).isOk());
    for (const auto& tag : kTags) EXPECT_TRUE(t.indexTag(tag).isOk());
  }
  return readFile(nsx);
}

TEST(KeyRunsTest, ABuildInManySpilledRunsWritesTheIndexOfABuildInMemory) {
  TempDir dir;
  const fs::path dbf = dir / "TRIPS.DBF";
  makeTable(dbf, 4000);
  fs::create_directories(dir / "TMP");
  const std::string inMemory = buildIndex(dbf);
  ASSERT_GT(inMemory.size(), size_t(40) << 10);
  // Budgets of a few dozen rows a run (dozens of runs, a merge of many),
  // and of a run a little short of the table (a last run of few rows).
  for (size_t budget : {size_t(8) << 10, size_t(40) << 10, size_t(1) << 20}) {
    SCOPED_TRACE(budget);
    BudgetGuard guard(budget);
    const std::string spilled = buildIndex(dbf);
    EXPECT_TRUE(spilled == inMemory);
    EXPECT_TRUE(fs::is_empty(dir / "TMP"));
  }
}

}  // namespace
