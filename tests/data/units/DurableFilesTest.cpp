// What a committed unit waits for in the steady state: its change's
// before-images with its record, then the change, its table and index
// together, then its commit point alone (the emptied rollback image, owned
// by the unit, is not flushed), and no folder's names.
#include <algorithm>
#include <string>
#include <vector>

#include "SteadyDisk.h"
#include "TempDir.h"
#include "UnitFixture.h"
#include "data/units/UnitOfWork.h"

namespace {

constexpr int kUnits = 5;

// The flushes asked for, each as the extensions of its files ("NSJ UOW");
// the steady disk's work otherwise.
struct Flushes : SteadyDisk {
  std::vector<std::string> waits;
  int folders = 0;
  void syncing(const xb::FileHandle& f) override { syncingTogether({&f}); }
  void syncingTogether(const std::vector<const xb::FileHandle*>& files) override {
    std::vector<std::string> kinds;
    for (const xb::FileHandle* f : files) kinds.push_back(f->path().extension().string().substr(1));
    std::sort(kinds.begin(), kinds.end());
    std::string wait;
    for (const std::string& k : kinds) wait += (wait.empty() ? "" : " ") + k;
    waits.push_back(wait);
  }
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

TEST(DurableFiles, UnitsAfterTheFirstWaitForTheirChangeTwiceAndTheirCommitPointOnce) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  XB_ASSERT_OK(addOne(dir.path(), t));  // makes the intent file and its name
  Flushes disk;
  xb::setFileLayerWatch(&disk);
  for (int i = 0; i < kUnits; ++i) XB_EXPECT_OK(addOne(dir.path(), t));
  xb::setFileLayerWatch(&steadyDisk());
  EXPECT_EQ(disk.folders, 0);
  std::vector<std::string> want;
  for (int i = 0; i < kUnits; ++i) want.insert(want.end(), {"NSJ UOW", "DBF NSX", "UOW"});
  EXPECT_EQ(disk.waits, want);
  XB_ASSERT_OK(t.stat.goTo(1));
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + 1 + kUnits);
}

}  // namespace
