// Every maintenance run that finishes well leaves its overall gauge full,
// and never moves it back or past its end on the way.
#include <gtest/gtest.h>

#include <functional>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/DeleteAllRun.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/tables/TableRegistry.h"

namespace fs = std::filesystem;

namespace {

class GaugeRecord final : public data::RunProgress {
 public:
  void overall(int position, int maximum) override {
    EXPECT_LE(position, maximum);
    if (maximum == maximum_) {
      EXPECT_GE(position, position_) << "the gauge went back";
    }
    position_ = position;
    maximum_ = maximum;
  }
  void file(const QString&, int) override {}
  int position_ = 0, maximum_ = -1;
};

}  // namespace

TEST(RunGauge, AFinishedRunLeavesItsGaugeFull) {
  ScriptedMessageBoxes boxes;
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  const fs::path archive = dir / "SL.ZIP2";
  struct Case {
    const char* what;
    std::function<bool(data::RunProgress&)> run;
  };
  const Case cases[] = {
      {"backup",
       [&](data::RunProgress& p) {
         return bool(data::BackupRun(data, data::backupTables(), p).run(archive));
       }},
      {"restore",
       [&](data::RunProgress& p) {
         return bool(data::RestoreRun(data, data::backupTables(), p).run(archive));
       }},
      {"normal check",
       [&](data::RunProgress& p) {
         return data::NormalCheck(data, data::systemCheckTables(), false, p).run();
       }},
      {"precise check",
       [&](data::RunProgress& p) {
         return data::PreciseCheck(data, data::systemCheckTables(), true, p)
             .run(QDateTime(QDate(2024, 5, 15), QTime(10, 20)));
       }},
      {"delete-all",
       [&](data::RunProgress& p) {
         return data::DeleteAllRun(data, data::deleteAllTables(), p)
             .ClearAll(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GaugeRecord gauge;
    ASSERT_TRUE(c.run(gauge));
    EXPECT_GT(gauge.maximum_, 0);
    EXPECT_EQ(gauge.position_, gauge.maximum_);
  }
}
