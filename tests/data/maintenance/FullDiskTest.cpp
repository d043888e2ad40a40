// A full disk (a file-size limit in a child, SIGXFSZ ignored) in the middle
// of a restore or a precise check: the run says so, no table changes and a
// precise check leaves no copy folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/tables/TableRegistry.h"

namespace fs = std::filesystem;

namespace {

// Runs `work` in a child whose files may not grow beyond `limit` bytes;
// true when it answered a failure with a message.
template <typename Work>
bool failsWithMessage(rlim_t limit, Work work) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    ScriptedMessageBoxes boxes;
    QString message = work();
    _exit(message.isEmpty() ? 3 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(FullDisk, ARestoreThatCannotUnpackChangesNothing) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(3 << 20, 'p'));
  fs::path archive = dir / "SL.ZIP2";
  data::SilentProgress quiet;
  ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  writeFile(data / "DRM.DBF", "newer rows");
  // TMP, the scratch folder, keeps the restore's lock file.
  auto before = fixture::snapshot(data, {"BackUp", "TMP"});
  EXPECT_TRUE(failsWithMessage(1 << 20, [&] {
    data::SilentProgress silent;
    return data::RestoreRun(data, fixture::maintenanceTableNames(), silent).run(archive).message();
  }));
  EXPECT_EQ(fixture::snapshot(data, {"BackUp", "TMP"}), before);
}

TEST(FullDisk, APreciseCheckThatCannotCopyAsideRebuildsNothing) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  auto before = fixture::snapshot(data, {"TMP"});  // TMP: the switch's lock
  EXPECT_TRUE(failsWithMessage(4096, [&] {
    data::SilentProgress silent;
    data::PreciseCheck check(data, data::systemCheckTables(), true, silent);
    return check.run(QDateTime(QDate(2024, 5, 15), QTime(10, 20))) ? QString() : check.failure();
  }));
  EXPECT_EQ(fixture::snapshot(data, {"TMP"}), before);
  for (const auto& entry : fs::directory_iterator(data))  // nor a half-made copy
    EXPECT_NE(entry.path().filename().string().rfind("OLD", 0), 0u) << entry.path();
}
