// What a committed unit puts on the disk in the steady state: its commit
// point once, nothing of its indexed table (each change was on the disk
// whole as it went, its image owned by the unit), and no folder's names.
#include "SteadyDisk.h"
#include "TempDir.h"
#include "UnitFixture.h"
#include "data/units/DurableFiles.h"
#include "data/units/UnitOfWork.h"

namespace {

constexpr int kUnits = 5;

// Counts the folders flushed; the steady disk's work otherwise.
struct FolderFlushes : SteadyDisk {
  int folders = 0;
  void syncingFolder(const std::filesystem::path&) override { ++folders; }
};

xb::Status addOne(const std::filesystem::path& folder, unitfx::Tables& t) {
  data::UnitOfWork unit(folder);
  unit.lockRow(t.stat, 1);
  xb::Status s = unit.begin();
  if (s) s = t.stat.goTo(1);
  if (s) s = unit.update(t.stat, data::RowChange().add("CNT", 1));
  return s ? unit.commit() : s;
}

TEST(DurableFiles, UnitsAfterTheFirstFlushTheirCommitPointAloneAndNoFolder) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  XB_ASSERT_OK(addOne(dir.path(), t));  // makes the intent file and its name
  FolderFlushes disk;
  xb::setFileLayerWatch(&disk);
  const uint64_t before = data::unitFlushCount();
  for (int i = 0; i < kUnits; ++i) XB_EXPECT_OK(addOne(dir.path(), t));
  const uint64_t flushes = data::unitFlushCount() - before;
  xb::setFileLayerWatch(&steadyDisk());
  EXPECT_EQ(disk.folders, 0);
  EXPECT_EQ(flushes, uint64_t(kUnits));
  XB_ASSERT_OK(t.stat.goTo(1));
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + 1 + kUnits);
}

}  // namespace
