// Every maintenance run that finishes well leaves its overall gauge full,
// and never moves it back or past its end on the way; the precise check's
// file gauge moves through a long table and ends full for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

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
#include "platform/table/BulkAppend.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Drives the maintenance runs on a sample data folder with progress receivers that record what
// each run reports, then judges the records once the run returns. GaugeRecord checks each overall
// report as it arrives and keeps only the last pair, while FileGauges further down keeps the whole
// series of percents for each label.
class GaugeRecord final : public data::RunProgress {
 public:
  void overall(int position, int maximum) override {
    EXPECT_LE(position, maximum);
    // Positions are compared only on the same scale: 90 of 100 followed by 10 of 200 passes, 90 of
    // 100 followed by 80 of 100 fails.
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

// The sample folder, with no box left unanswered.
class RunGauge : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture::buildSampleDataFolder(data)); }
  ScriptedMessageBoxes boxes;
  TempDir dir;
  fs::path data = dir / "data";
};

TEST_F(RunGauge, AFinishedRunLeavesItsGaugeFull) {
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
         // Reads the archive the backup case wrote, so the backup must stay ahead of it in this
         // list.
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
    // A new record for each case, or the full gauge of one run would count against the first
    // report of the next.
    GaugeRecord gauge;
    ASSERT_TRUE(c.run(gauge));
    // A last report of 0 of 0 would pass the equality below.
    EXPECT_GT(gauge.maximum_, 0);
    EXPECT_EQ(gauge.position_, gauge.maximum_);
  }
}

namespace {

// The file gauge of each "추가: " label, in order.
class FileGauges final : public data::RunProgress {
 public:
  void overall(int, int) override {}
  void file(const QString& label, int percent) override {
    if (label.startsWith(QStringLiteral("추가: "))) seen[label].push_back(percent);
  }
  std::map<QString, std::vector<int>> seen;
};

}  // namespace

TEST_F(RunGauge, ThePreciseChecksFileGaugeMovesThroughATableAndEndsFull) {
  // Removed before the append, so the longer table does not stand beside a file made for the
  // shorter one.
  fs::remove(data / "DRH.NSX");
  {
    xb::Table trips;  // enough closed trips for the gauge to move on the way
    ASSERT_TRUE(trips.open(data / "DRH.DBF", xb::OpenMode::Exclusive));
    // Declared after the table it refers to, so it is destroyed first.
    xb::BulkAppend rows(trips);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_TRUE(rows.stage());
      ASSERT_TRUE(trips.setString("DRH01", std::to_string(i)));
      ASSERT_TRUE(rows.add());
    }
    ASSERT_TRUE(rows.finish());
  }
  FileGauges gauges;
  ASSERT_TRUE(data::PreciseCheck(data, data::systemCheckTables(), true, gauges)
                  .run(QDateTime(QDate(2024, 5, 15), QTime(10, 20))));
  // With no labels seen, the loop below would check nothing and pass.
  ASSERT_FALSE(gauges.seen.empty());
  for (const auto& [label, percents] : gauges.seen) {
    SCOPED_TRACE(label.toStdString());
    // Repeated percents are allowed, as in 0, 40, 40, 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << ::testing::PrintToString(percents);
    // A label enters the map together with its first percent, so no series is empty here.
    EXPECT_EQ(percents.back(), 100);
  }
  // A missing label yields an empty series here, which fails the check below.
  const std::vector<int>& trips = gauges.seen[QStringLiteral("추가: DRH.DBF")];
  // A bare 0, 100 passes the loop above but fails here.
  EXPECT_TRUE(std::any_of(trips.begin(), trips.end(), [](int p) { return p > 0 && p < 100; }));
}
