// Where a unit's intent record reaches the disk: before the row it guards
// could stay there without another before-image, and, for a table with an
// index, as early as the change's image in the rollback file, which names
// the unit and is dropped once the unit ended: whoever ends a dead unit
// learns from its records which indexes to settle. So the record goes with
// the image's flush, asked together; a table without an index flushes the
// record before the row's first byte. Each record of the unit, the one
// that opens it with the unit's mark and the next alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusAssertions.h"
#include "SteadyDisk.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/TableProcedures.h"
#include "data/units/UnitOfWork.h"

namespace fs = std::filesystem;
using data::C;
using data::N;

namespace {

// The disk's work as "write UOW", "sync NSJ", "together DBF NSX UOW", ...
struct OrderDisk : SteadyDisk {
  std::vector<std::string> told;
  static std::string kind(const xb::FileHandle& f) { return f.path().extension().string().substr(1); }
  void writing(const xb::FileHandle& f, uint64_t, std::string_view) override {
    told.push_back("write " + kind(f));
  }
  void syncing(const xb::FileHandle& f) override { told.push_back("sync " + kind(f)); }
  void syncingTogether(const std::vector<const xb::FileHandle*>& files) override {
    std::string group = "together";
    for (const xb::FileHandle* f : files) group += " " + kind(*f);
    told.push_back(group);
  }
  // The first entry from `from` on that starts with `what`; told.size() if none.
  size_t find(const std::string& what, size_t from) const {
    while (from < told.size() && told[from].rfind(what, 0) != 0) ++from;
    return from;
  }
};

struct Case {
  const char* name;
  bool indexed;
};

class IntentFlushOrder : public testing::TestWithParam<Case> {};

TEST_P(IntentFlushOrder, TheRecordIsOnTheDiskBeforeTheRowCouldStayWithoutABeforeImage) {
  TempDir dir;
  data::TableDef def{"CNT.DBF", {C("NO", 10), N("CNT", 10)}, 0, {}};
  def.orderAfterOpen = 0;
  if (GetParam().indexed) def.tags = {data::tag("NO")};
  XB_ASSERT_OK(data::createTable(def, dir.path() / def.fileName));
  xb::Table t;
  XB_ASSERT_OK(data::openTable(def, t, dir.path()));
  XB_ASSERT_OK(tryAddRow(t, {{"NO", std::string("1")}, {"CNT", int64_t(1)}}));

  OrderDisk disk;
  xb::setFileLayerWatch(&disk);
  data::UnitOfWork unit(dir.path());
  unit.lockRow(t, 1);
  xb::Status s = unit.begin();
  if (s) s = t.goTo(1);
  if (s) s = unit.update(t, data::RowChange().add("CNT", 1));
  if (s) s = unit.update(t, data::RowChange().add("CNT", 1));  // a record opening nothing
  if (s) s = unit.commit();
  xb::setFileLayerWatch(&steadyDisk());
  XB_ASSERT_OK(s);

  std::string told;
  for (const std::string& e : disk.told) told += e + "\n";
  size_t rows = 0;
  for (size_t row = disk.find("write DBF", 0); row < disk.told.size();
       row = disk.find("write DBF", row + 1), ++rows) {
    size_t record = row;
    while (record > 0 && disk.told[--record] != "write UOW") {
    }
    ASSERT_EQ(disk.told[record], "write UOW") << told;
    if (!GetParam().indexed) {
      EXPECT_LT(disk.find("sync UOW", record), row) << told;
      continue;
    }
    // The record with the rollback file's image, both on the disk before
    // the row; the image emptied after the change's files are.
    const size_t image = disk.find("write NSJ", record);
    const size_t withImage = disk.find("together", image);
    ASSERT_LT(withImage, row) << told;
    for (const char* file : {"NSJ", "UOW"})
      EXPECT_NE(disk.told[withImage].find(file), std::string::npos) << file << "\n" << told;
    const size_t group = disk.find("together", row);
    EXPECT_LT(group, disk.find("write NSJ", row)) << told;
    ASSERT_LT(group, disk.told.size()) << told;
    for (const char* file : {"DBF", "NSX"})
      EXPECT_NE(disk.told[group].find(file), std::string::npos) << file << "\n" << told;
  }
  EXPECT_EQ(rows, 2u) << told;
}

INSTANTIATE_TEST_SUITE_P(Tables, IntentFlushOrder,
                         testing::Values(Case{"Indexed", true}, Case{"WithoutIndex", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
