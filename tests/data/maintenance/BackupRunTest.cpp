// The backup run: exactly what it copied goes into the archive, byte for
// byte; a busy table or a full disk stops it with the old archive standing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "MaintenanceFolder.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "platform/ZipArchive.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> archiveContents(const fs::path& archive,
                                                   const fs::path& scratch) {
  ziparc::ZipReader reader;
  EXPECT_TRUE(reader.open(archive));
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < reader.members().size(); ++i) {
    fs::path file = scratch / ("m" + std::to_string(i));
    EXPECT_TRUE(reader.extract(i, file));
    out[reader.members()[i].name] = readFile(file);
  }
  return out;
}

// An archive an earlier backup left at `archive`: a zip of one member.
// Answers its bytes.
std::string writeEarlierArchive(const fs::path& archive) {
  const fs::path member = archive.parent_path() / "earlier-member";
  writeFile(member, "last week's archive");
  EXPECT_TRUE(ziparc::writeArchive(archive, {{member, "DRS.DBF"}}));
  fs::remove(member);
  return readFile(archive);
}

}  // namespace

TEST(BackupRun, ArchivesExactlyTheFilesItCopiedByteForByte) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  // Left by earlier backups: neither may return with this archive.
  writeFile(data / "BackUp/DELETED.DBF", "a table deleted since the last backup");
  writeFile(data / "BackUp/SL240101.ZIP2", "an archive saved into the staging folder");

  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  fs::path archive = dir / "SL240515.ZIP2";
  xb::Status done = run.run(archive);
  ASSERT_TRUE(done) << done.message().toStdString();
  EXPECT_EQ(run.archived(), fixture::expectedBackupMembers());

  ziparc::ZipReader reader;
  ASSERT_TRUE(reader.open(archive));
  std::vector<std::string> names;
  for (const auto& m : reader.members()) names.push_back(m.name);
  EXPECT_EQ(names, fixture::expectedBackupMembers());
  fs::create_directories(dir / "x");
  for (const auto& [name, bytes] : archiveContents(archive, dir / "x")) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bytes, readFile(data / name));
  }
  EXPECT_EQ(std::system(("unzip -tq '" + archive.string() + "' >/dev/null").c_str()), 0);
}

TEST(BackupRun, BusyTableStopsItNamingTheTableAndKeepsTheOldArchive) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = dir / "SL.ZIP2";
  const std::string earlier = writeEarlierArchive(archive);

  xb::Table other;  // another PC in the middle of a batch of writes
  ASSERT_TRUE(other.open(data / "DRS.DBF"));
  ASSERT_TRUE(other.lockTable());
  auto old = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(600));
  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  xb::setLockTimeout(old);

  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy);
  EXPECT_TRUE(s.message().contains(QStringLiteral("DRS.DBF")));
  EXPECT_EQ(readFile(archive), earlier);
  EXPECT_TRUE(run.archived().empty());
}

TEST(BackupRun, FullDiskStopsItWithTheOldArchiveStanding) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(2 << 20, 'p'));
  fs::path archive = dir / "SL.ZIP2";
  const std::string earlier = writeEarlierArchive(archive);
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    data::SilentProgress quiet;
    data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(archive);
    _exit(!s && s.message().contains(QStringLiteral("PHOTO.BMP")) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readFile(archive), earlier);
  EXPECT_FALSE(fs::exists(dir / "SL.ZIP2.part"));
}

// A backup only reads: a damaged index is archived neither nor touched; no
// file of the folder changes.
TEST(BackupRun, NeverWritesIntoTheDataFolder) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "DRS.NSX", "a damaged index");
  writeFile(data / "MONTH/M202405.NSX", "a damaged index");
  auto before = fixture::snapshot(data, {"BackUp"});

  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status done = run.run(dir / "SL240515.ZIP2");
  ASSERT_TRUE(done) << done.message().toStdString();
  EXPECT_EQ(fixture::snapshot(data, {"BackUp"}), before);
  EXPECT_TRUE(run.missingMemos().empty());
  EXPECT_EQ(std::count(run.archived().begin(), run.archived().end(), "DRM.DBF"), 1);
  EXPECT_EQ(std::count(run.archived().begin(), run.archived().end(), "DRS.NSX"), 0);
}

// A table whose memo file is missing could not come back from the archive:
// the backup refuses, naming every such file, makes none of them and
// leaves an archive of that name as it was.
TEST(BackupRun, AMissingMemoFileRefusesTheBackupByName) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::remove(data / "DRM.SMT");
  fs::remove(data / "COIN/DB202405.SMT");
  fs::remove(data / "TIME/SL2024.SMT");
  auto before = fixture::snapshot(data, {"BackUp"});
  const std::string earlier = writeEarlierArchive(dir / "SL240515.ZIP2");

  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(dir / "SL240515.ZIP2");
  EXPECT_FALSE(s);
  for (const char* memo : {"COIN/DB202405.SMT", "TIME/SL2024.SMT", "DRM.SMT"})
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(memo))) << s.message().toStdString();
  EXPECT_TRUE(s.message().contains(QStringLiteral("백업할 수 없습니다")));
  // The remedy when the file cannot be found again.
  EXPECT_TRUE(s.message().contains(QStringLiteral("[정밀검사]"))) << s.message().toStdString();
  EXPECT_TRUE(run.archived().empty());
  EXPECT_EQ(fixture::snapshot(data, {"BackUp"}), before);
  EXPECT_EQ(readFile(dir / "SL240515.ZIP2"), earlier);
}

// An archive is never written over a table file, of the data folder or
// anywhere, nor over any file the backup takes, nor over anything but an
// earlier archive (settings, templates, a text named like an archive); the
// file stays as it was.
TEST(BackupRun, AnArchiveIsNeverWrittenOverATableFile) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(dir / "elsewhere/OLD.smt", "a memo file of another folder");
  writeFile(data / "LOG/SLUSER.INI", "[SERVER]\r\nPassword=1234\r\n");
  writeFile(dir / "program/LOG/SLUSER.INI", "[SET]\r\n");
  writeFile(data / "FORM/ESTIMATE.XLSX", std::string("PK\3\4 a template", 16));
  writeFile(data / "BackUp/NOTES.ZIP2", "a text named like an archive");
  auto before = fixture::snapshot(data, {"BackUp"});

  const fs::path targets[] = {data / "DRM.DBF",         data / "drs.dbf",
                              data / "COIN/DB202405.DBF", data / "DRM.SMT",
                              data / "SLC.NSX",         dir / "elsewhere/OLD.smt",
                              data / "MONTH/xCIDLOG20240515.DAT", data / "IMAGE/LOGO.BMP",
                              data / "LOG/SLUSER.INI",  dir / "program/LOG/SLUSER.INI",
                              data / "FORM/ESTIMATE.XLSX", data / "BackUp/NOTES.ZIP2"};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    const bool existed = fs::exists(target);
    const std::string bytes = existed ? readFile(target) : std::string();
    data::SilentProgress quiet;
    data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(target);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains(QStringLiteral("백업파일을 만들 수 없습니다")))
        << s.message().toStdString();
    EXPECT_EQ(fs::exists(target), existed);
    if (existed) {
      EXPECT_EQ(readFile(target), bytes);
    }
    EXPECT_EQ(fixture::snapshot(data, {"BackUp"}), before);
  }
}

// The archive the dialog proposes again in BackUp, made there by an earlier
// backup, is replaced by the new one.
TEST(BackupRun, AnEarlierArchiveInTheDataFolderIsReplaced) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  const fs::path archive = data / "BackUp/SL240515.ZIP2";
  data::SilentProgress quiet;
  ASSERT_TRUE(data::BackupRun(data, fixture::maintenanceTableNames(), quiet).run(archive));
  writeFile(data / "DRS.DBF", "rows written after the first backup");
  data::BackupRun again(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = again.run(archive);
  ASSERT_TRUE(s) << s.message().toStdString();
  fs::create_directories(dir / "scratch");
  EXPECT_EQ(archiveContents(archive, dir / "scratch")["DRS.DBF"],
            "rows written after the first backup");
}
