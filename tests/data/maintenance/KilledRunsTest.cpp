// Runs killed at any moment: a restore leaves the data folder wholly as it
// was or (once its move list is finished at the next start) wholly as the
// archive has it; a precise check leaves every table opening with all its
// rows once the next start has finished its switch, a rerun finishes, and no
// earlier copy folder is written into.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Runs `work` in a child killed after `delay` (or left to finish first).
template <typename Work>
void killedAfter(std::chrono::microseconds delay, Work work) {
  pid_t child = fork();
  if (child == 0) {
    ScriptedMessageBoxes boxes;
    work();
    _exit(0);
  }
  usleep(static_cast<useconds_t>(delay.count()));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

std::map<std::string, uint32_t> liveRows(const fs::path& data) {
  std::map<std::string, uint32_t> out;
  for (const data::TableEntry& e : data::systemCheckTables()) {
    xb::Table t;
    xb::Status s = e.open(t, data);
    EXPECT_TRUE(s) << e.fileText << ": " << s.message().toStdString();
    out[e.fileText] = s ? t.keyCount() : 0;
  }
  return out;
}

// The tables' rows and memos as the folder holds them, indexes left out.
std::map<std::string, std::string> tableFiles(const fs::path& data) {
  auto all = fixture::snapshot(data, {"BackUp", "TMP"});
  for (auto it = all.begin(); it != all.end();)
    it = it->first.size() > 4 && it->first.substr(it->first.size() - 4) == ".NSX" ? all.erase(it)
                                                                                  : std::next(it);
  return all;
}

}  // namespace

TEST(KilledRuns, ARestoreIsWhollyOldOrWhollyNew) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(6 << 20, 'p'));
  fs::path archive = dir / "SL.ZIP2";
  data::SilentProgress quiet;
  ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  auto restored = tableFiles(data);
  writeFile(data / "DRM.DBF", "rows written after the backup");
  writeFile(data / "IMAGE/PHOTO.BMP", "a newer photo");
  auto current = tableFiles(data);

  int sawOld = 0, sawNew = 0;
  // Kills spread over the first 0.35 s; on a loaded machine the restore may
  // outlast them all, so later rounds wait longer until one finishes whole.
  auto delayOf = [](int i) {
    return i < 24 ? std::chrono::microseconds(i * 15000)
                  : std::chrono::microseconds((i - 23) * 500000);
  };
  for (int i = 0; i < 24 || (sawNew == 0 && i < 40); ++i) {
    fs::path copy = dir / ("run" + std::to_string(i));
    fs::copy(data, copy, fs::copy_options::recursive);
    killedAfter(delayOf(i), [&] {
      data::SilentProgress silent;
      (void)data::RestoreRun(copy, fixture::maintenanceTableNames(), silent).run(archive);
    });
    ASSERT_TRUE(data::finishInterruptedRestore(copy));  // as the next start does
    auto after = tableFiles(copy);
    SCOPED_TRACE(i);
    EXPECT_TRUE(after == current || after == restored);
    sawOld += after == current;
    sawNew += after == restored;
    fs::remove_all(copy);
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

TEST(KilledRuns, APreciseCheckKeepsEveryRowAndARerunFinishes) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  auto rows = liveRows(data);
  const QDateTime now(QDate(2024, 5, 15), QTime(10, 20));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    killedAfter(std::chrono::microseconds(i * 200000), [&] {
      data::SilentProgress silent;
      (void)data::PreciseCheck(data, data::systemCheckTables(), true, silent).run(now);
    });
    // A kill during the switch leaves some tables new and some old until the
    // next start finishes the move list, as it does here.
    ASSERT_TRUE(data::finishInterruptedRestore(data));
    EXPECT_EQ(liveRows(data), rows);
  }
  fixture::expectRerunFinishesBesideEarlierCopies(data, now);
  EXPECT_EQ(liveRows(data), rows);
}
