// Runs killed part-way are told once at the next start, with what happened
// and what was undone, and what they left behind is removed; a run still
// going (its mark held) is neither told nor swept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/FinishedRestoreMark.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunPoint.h"
#include "data/tables/TableRegistry.h"

namespace fs = std::filesystem;

namespace {

data::RunPoint gUnfinishedAt;

void killAtPoint(data::RunPoint point) {
  if (point == gUnfinishedAt) raise(SIGKILL);
}

// Kills the process once the archive being written stands beside its name.
class KillWhileArchiving final : public data::RunProgress {
 public:
  explicit KillWhileArchiving(fs::path archive) : archive_(std::move(archive)) {}
  void overall(int, int) override {}
  void file(const QString&, int) override {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(archive_.parent_path(), ec))
      if (e.path().filename().string().rfind(archive_.filename().string() + ".part.", 0) == 0)
        raise(SIGKILL);
  }

 private:
  fs::path archive_;
};

// Runs `work` in a child; true when it was killed.
bool killedIn(const std::function<void()>& work) {
  pid_t child = fork();
  if (child == 0) {
    ScriptedMessageBoxes boxes;
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

}  // namespace

TEST(UnfinishedRuns, EachKilledRunIsToldOnceAndItsLeftoversGo) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(4 << 20, 'p'));
  fs::path archive = dir / "SL.ZIP2";
  {
    data::SilentProgress quiet;
    ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  }
  const std::string lastArchive = readFile(archive);
  writeFile(data / "DRM.DBF", "rows written after the backup");
  auto before = fixture::snapshot(data, {"BackUp", "TMP"});

  struct Case {
    const char* what;
    std::function<void()> work;
    const char* told;
  };
  const Case cases[] = {
      {"backup",
       [&] {
         KillWhileArchiving progress(archive);
         (void)data::BackupRun(data, fixture::maintenanceTableNames(), progress).run(archive);
       },
       "지난번 자료 백업이 도중에 끊겨"},
      {"restore before any file was replaced",
       [&] {
         gUnfinishedAt = data::RunPoint::MemberUnpacked;
         data::setRunPointHook(killAtPoint);
         data::SilentProgress quiet;
         (void)data::RestoreRun(data, fixture::maintenanceTableNames(), quiet).run(archive);
       },
       "현재 자료는 그대로입니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(killedIn(c.work));
    std::vector<QString> notices = data::takeKilledRuns(data);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].contains(QString::fromUtf8(c.told))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QString::fromStdString(archive.string())));
    data::removeLeftovers(data);
    EXPECT_TRUE(data::takeKilledRuns(data).empty());  // told once
    EXPECT_TRUE(filesStartingWith(dir.path(), "SL.ZIP2.").empty());
    EXPECT_EQ(readFile(archive), lastArchive);
    EXPECT_FALSE(fs::exists(data / "TMP/RESTORE"));
    EXPECT_EQ(fixture::snapshot(data, {"BackUp", "TMP"}), before);
  }
}

TEST(UnfinishedRuns, AKilledPreciseCheckIsToldWithItsCopyFolderAndItsNewTablesGo) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  const QDateTime now(QDate(2024, 5, 15), QTime(10, 20));
  ASSERT_TRUE(killedIn([&] {
    gUnfinishedAt = data::RunPoint::TableBuilt;
    data::setRunPointHook(killAtPoint);
    data::SilentProgress quiet;
    (void)data::PreciseCheck(data, data::systemCheckTables(), true, quiet).run(now);
  }));
  auto stagingFolders = [&] {
    int folders = 0;
    for (const fs::path& p : filesStartingWith(data / "TMP", "RESTORE.")) folders += fs::is_directory(p);
    return folders;
  };
  ASSERT_EQ(stagingFolders(), 1);  // the tables built aside

  std::vector<QString> notices = data::takeKilledRuns(data);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("정밀검사가 도중에 끊겼습니다")));
  EXPECT_TRUE(notices[0].contains(QStringLiteral("OLD2405151020"))) << notices[0].toStdString();
  data::removeLeftovers(data);
  EXPECT_EQ(stagingFolders(), 0);
  EXPECT_TRUE(data::takeKilledRuns(data).empty());
}

TEST(UnfinishedRuns, ARunStillGoingIsNeitherToldNorSwept) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "TMP/NEW/DRH.DBF", "a table being built");
  data::RunMark running;
  running.begin(data, data::RunKind::PreciseCheck, (data / "OLD2405151020").string());
  EXPECT_TRUE(data::takeKilledRuns(data).empty());
  EXPECT_TRUE(fs::exists(data / "TMP/NEW/DRH.DBF"));
  running.end();
  EXPECT_TRUE(data::takeKilledRuns(data).empty());  // ended by itself: nothing to tell
}

// A PC running all along learns, once, that another PC's start finished a
// restore killed half-way under it; the start that finished it is told by
// the finishing itself, not again by the mark.
TEST(UnfinishedRuns, APcAlreadyRunningLearnsOfARestoreAnotherStartFinished) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = dir / "SL.ZIP2";
  {
    data::SilentProgress quiet;
    ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  }
  writeFile(data / "DRM.DBF", "rows written after the backup");
  data::FinishedRestoreWatch running(data);  // this PC

  ASSERT_TRUE(killedIn([&] {
    gUnfinishedAt = data::RunPoint::MoveDone;
    data::setRunPointHook(killAtPoint);
    data::SilentProgress quiet;
    (void)data::RestoreRun(data, fixture::maintenanceTableNames(), quiet).run(archive);
  }));
  ASSERT_TRUE(fs::exists(data::moveListPath(data)));
  EXPECT_TRUE(running.takeNotice().isEmpty());  // nothing finished yet

  // Another PC starts and finishes the move list.
  pid_t start = fork();
  if (start == 0) {
    QString finished;
    if (!data::finishInterruptedRestore(data, &finished) || finished.isEmpty()) _exit(1);
    _exit(data::FinishedRestoreWatch(data).takeNotice().isEmpty() ? 0 : 2);
  }
  int status = 0;
  waitpid(start, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));

  QString notice = running.takeNotice();
  EXPECT_TRUE(notice.contains(QStringLiteral("자료 복구를 마저 끝냈습니다"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("다시 시작하십시오")));
  EXPECT_TRUE(running.takeNotice().isEmpty());  // told once
  // A start with no list to finish changes nothing under anybody.
  ASSERT_TRUE(data::finishInterruptedRestore(data));
  EXPECT_TRUE(running.takeNotice().isEmpty());
}

// A precise check cut off while switching its tables in: the start that
// finishes it, and every PC already running, name the check, never a
// restore.
TEST(UnfinishedRuns, APcAlreadyRunningLearnsOfAPreciseCheckAnotherStartFinished) {
  TempDir dir;
  fs::path data = dir / "data";
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  data::FinishedRestoreWatch running(data);  // this PC
  ASSERT_TRUE(killedIn([&] {
    gUnfinishedAt = data::RunPoint::MoveDone;
    data::setRunPointHook(killAtPoint);
    data::SilentProgress quiet;
    (void)data::PreciseCheck(data, data::systemCheckTables(), true, quiet)
        .run(QDateTime(QDate(2024, 5, 15), QTime(10, 20)));
  }));
  ASSERT_TRUE(fs::exists(data::moveListPath(data)));
  QString finished;  // the start, as on another PC
  ASSERT_TRUE(data::finishInterruptedRestore(data, &finished));
  EXPECT_TRUE(finished.contains(QStringLiteral("정밀검사를 마저 끝냈습니다"))) << finished.toStdString();
  EXPECT_FALSE(finished.contains(QStringLiteral("복구"))) << finished.toStdString();
  const QString notice = running.takeNotice();
  EXPECT_TRUE(notice.contains(QStringLiteral("정밀검사"))) << notice.toStdString();
  EXPECT_FALSE(notice.contains(QStringLiteral("복구"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("다시 시작하십시오")));
  EXPECT_TRUE(running.takeNotice().isEmpty());  // told once
}

// A backup killed after its archive stood complete at its name: the next
// start says the archive is the new one, as it is.
TEST(UnfinishedRuns, ABackupKilledAfterItsArchiveStoodSaysTheArchiveIsNew) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = dir / "SL.ZIP2";
  {
    data::SilentProgress quiet;
    ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  }
  const std::string lastArchive = readFile(archive);
  writeFile(data / "IMAGE/NEW.BMP", "a picture added since");
  ASSERT_TRUE(killedIn([&] {
    gUnfinishedAt = data::RunPoint::ArchiveWritten;
    data::setRunPointHook(killAtPoint);
    data::SilentProgress quiet;
    (void)data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive);
  }));
  ASSERT_NE(readFile(archive), lastArchive);
  std::vector<QString> notices = data::takeKilledRuns(data);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("백업파일은 새로 만든 것이며 온전합니다")))
      << notices[0].toStdString();
  EXPECT_FALSE(notices[0].contains(QStringLiteral("예전 백업파일은 그대로")));
}
