// When a committed unit's files go to disk: its tables before each commit
// point, batched or not; the folder after each unit alone, once for a whole
// batch (closing a day); and never a unit's row left out.
#include <optional>

#include "TempDir.h"
#include "UnitFixture.h"
#include "data/units/DurableFiles.h"
#include "data/units/UnitOfWork.h"

namespace {

constexpr int kUnits = 5;

// kUnits units, each adding 1 to STAT row 1; the flushes they made.
uint64_t runUnits(const std::filesystem::path& folder, unitfx::Tables& t, bool batched) {
  const uint64_t before = data::unitFlushCount();
  {
    std::optional<data::FlushBatch> batch;
    if (batched) batch.emplace();
    for (int i = 0; i < kUnits; ++i) {
      data::UnitOfWork unit(folder);
      unit.lockRow(t.stat, 1);
      EXPECT_TRUE(unit.begin().isOk());
      EXPECT_TRUE(t.stat.goTo(1).isOk());
      EXPECT_TRUE(unit.update(t.stat, data::RowChange().add("CNT", 1)).isOk());
      EXPECT_TRUE(unit.commit().isOk());
    }
    if (batch) {
      EXPECT_TRUE(batch->finish().isOk());
    }
  }
  return data::unitFlushCount() - before;
}

TEST(DurableFiles, ABatchFlushesTheFolderOnceWhereUnitsAloneFlushTheirOwn) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  // The table written and the folder its intent files left; a batch's
  // units still flush their tables before their commit points.
  EXPECT_EQ(runUnits(dir.path(), t, false), 2u * kUnits);
  EXPECT_EQ(runUnits(dir.path(), t, true), kUnits + 1u);
  XB_ASSERT_OK(t.stat.goTo(1));
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + 2 * kUnits);
}

}  // namespace
