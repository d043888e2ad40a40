// The restore run: a backup comes back byte for byte with the indexes of
// exactly the restored tables removed; a hostile or damaged archive, or a
// table held elsewhere, leaves the data folder byte-identical.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "MaintenanceFolder.h"
#include "TempDir.h"
#include "data/BackupRun.h"
#include "data/MoveList.h"
#include "data/RestoreRun.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Makes the archive that a test then restores, and hands its path back so the call can sit inside
// readFile(). The check is an EXPECT because gtest's ASSERT macros return without a value and do
// not compile in a function that returns one.
fs::path backUp(const fs::path& data, const fs::path& archive) {
  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  EXPECT_TRUE(run.run(archive));
  return archive;
}

// One member for writeHostile(). The defaults describe an ordinary unencrypted regular file with a
// UTF-8 name, so a case spells out only what is odd about it.
struct HostileMember {
  std::string name;
  zip_flags_t encoding = ZIP_FL_ENC_UTF_8;
  mode_t type = S_IFREG;
  bool encrypt = false;
};

// An archive of one or two members that no backup writes.
void writeHostile(const fs::path& archive, const std::vector<HostileMember>& members) {
  int code = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(zip, nullptr);
  for (const HostileMember& m : members) {
    // The last argument 0 tells libzip not to free the buffer. It reads the 7 bytes only in
    // zip_close(), so they must live until then, which a string literal does.
    zip_source_t* src = zip_source_buffer(zip, "payload", 7, 0);
    zip_int64_t i = zip_file_add(zip, m.name.c_str(), src, m.encoding);
    ASSERT_GE(i, 0) << m.name;
    // Unix keeps the file type and permissions in the upper 16 bits of the attributes. A symlink
    // is 0xA000 | 0x1A4 = 0xA1A4, stored as 0xA1A40000.
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     (m.type | 0644u) << 16);
    if (m.encrypt) {
      ASSERT_EQ(zip_file_set_encryption(zip, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, "pw"),
                0);
    }
  }
  ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace

// Takes a snapshot at backup time, then spoils the folder in several ways, and expects the restore
// to lead back to that snapshot. BackUp and TMP are left out because they hold working files
// rather than office data.
TEST(RestoreRun, PutsTheBackupBackAndDropsOnlyTheRestoredTablesIndexes) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  auto atBackup = fixture::snapshot(data, {"BackUp", "TMP"});

  writeFile(data / "DRM.DBF", "rows written after the backup");
  fs::remove(data / "COIN/DB202405.SMT");
  writeFile(data / "DRM.NSX", "index of the newer rows");
  // Stands for the index of a table that is not being restored, so it has to survive with its
  // bytes unchanged.
  writeFile(data / "CIDLOG.NSX", "open on another PC");
  writeFile(data / "DRS.SMT", "a memo file the backed-up DRS never had");
  fs::rename(data / "IMAGE", data / "Image");  // another spelling of the same folder

  data::SilentProgress quiet;
  data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  ASSERT_TRUE(s) << s.message().toStdString();
  // The count is of archive members, so memos, day files and pictures count as well as tables.
  EXPECT_EQ(run.restoredCount(), static_cast<int>(fixture::expectedBackupMembers().size()));

  EXPECT_FALSE(fs::exists(data / "DRM.NSX"));
  EXPECT_FALSE(fs::exists(data / "DRS.SMT"));
  EXPECT_EQ(readFile(data / "CIDLOG.NSX"), "open on another PC");
  EXPECT_TRUE(fs::exists(data / "MONTH/M202405.NSX"));  // the archive brought it
  // The members are named IMAGE/..., yet they must land in the existing Image folder. A second
  // folder beside it would split the pictures on a case-sensitive file system.
  EXPECT_FALSE(fs::exists(data / "IMAGE"));
  // Snapshot keys are case-sensitive relative names, so the old spelling has to return before the
  // comparison. CIDLOG.NSX was written after the first snapshot and is erased from this one for
  // the same reason.
  fs::rename(data / "Image", data / "IMAGE");
  auto now = fixture::snapshot(data, {"BackUp", "TMP"});
  now.erase("CIDLOG.NSX");
  EXPECT_EQ(now, atBackup);
  // The snapshots skip TMP, so leftovers of the unpacking need a check of their own.
  EXPECT_FALSE(fs::exists(data / "TMP/RESTORE"));
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));

  xb::Table drm;  // opens, with its memos
  ASSERT_TRUE(drm.open(data / "DRM.DBF"));
  ASSERT_TRUE(drm.goTop());
  EXPECT_FALSE(drm.getMemo("NOTE").empty());
}

TEST(RestoreRun, HostileOrDamagedArchivesLeaveTheDataFolderAsItWas) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  std::string good = readFile(backUp(data, dir / "good.ZIP2"));
  std::string flipped = good;
  // Flips a single bit and keeps the length, so the damage shows in the content and not in the
  // file size.
  flipped[120] = static_cast<char>(flipped[120] ^ 0x40);
  // Taken after the backup and with no folder skipped: a refused restore may not leave a file in
  // BackUp or TMP either.
  auto before = fixture::snapshot(data);

  struct Case {
    const char* what;
    std::vector<HostileMember> members;  // empty: `bytes` is the archive
    std::string bytes;
  };
  // Each case fills either `members` or `bytes`. The truncated one keeps two thirds of the file,
  // 600 bytes of 900 for example, and so loses the central directory, which a zip holds at its
  // end.
  const std::vector<Case> cases = {
      {"zip-slip", {{"../DRM.DBF"}}, {}},
      {"dot-dot inside", {{"COIN/../../x.DBF"}}, {}},
      {"absolute", {{"/etc/DRM.DBF"}}, {}},
      {"drive", {{"C:/DRM.DBF"}}, {}},
      {"backslash", {{"COIN\\DB2024.DBF"}}, {}},
      {"symlink", {{"DRM.DBF", ZIP_FL_ENC_UTF_8, S_IFLNK}}, {}},
      {"fifo", {{"MONTH/x.DAT", ZIP_FL_ENC_UTF_8, S_IFIFO}}, {}},
      {"foreign name", {{"DATA/\xFF\xFE.DBF", ZIP_FL_ENC_CP437}}, {}},
      {"names equal but for case", {{"DRM.DBF"}, {"drm.dbf"}}, {}},
      {"not a backup file", {{"autorun.sh"}}, {}},
      {"deeper folder", {{"MONTH/sub/x.DAT"}}, {}},
      {"memo without its table", {{"COIN/DB1.SMT"}}, {}},
      {"encrypted", {{"DRS.DBF", ZIP_FL_ENC_UTF_8, S_IFREG, true}}, {}},
      {"truncated", {}, good.substr(0, good.size() * 2 / 3)},
      {"flipped byte", {}, flipped},
      {"not a zip", {}, "DBF bytes renamed to .ZIP2"},
  };
  // The cases share one data folder that is not rebuilt between them, so each refusal must leave
  // it intact for the next. The archive lies outside that folder and stays out of the snapshot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path archive = dir / "hostile.ZIP2";
    if (c.members.empty()) {
      writeFile(archive, c.bytes);
    } else {
      writeHostile(archive, c.members);
    }
    data::SilentProgress quiet;
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(archive);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("이 백업파일로는 복구할 수 없습니다.")));
    EXPECT_EQ(run.restoredCount(), 0);
    EXPECT_EQ(fixture::snapshot(data), before);
  }
}

TEST(RestoreRun, AnArchiveLargerThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(8 << 20, 'p'));  // packs to almost nothing
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  writeFile(data / "DRM.DBF", "rows written after the backup");
  auto before = fixture::snapshot(data);
  const uint64_t archiveSize = fs::file_size(archive);

  struct Case {
    const char* what;
    uint64_t free;
    bool restored;
  };
  // Room for the archive is not room for what it unpacks to.
  const Case cases[] = {{"no room", 0, false},
                        {"room for the archive only", archiveSize, false},
                        {"room for twice the unpacked files", 2 * (8 << 20) + (64 << 10), true}};
  // The case that succeeds has to stay last: it replaces DRM.DBF, after which `before` no longer
  // describes the folder. Its free space is 2 * 8,388,608 + 65,536 = 16,842,752 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::SilentProgress quiet;
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    std::vector<fs::path> asked;
    // Replaces the disk query with the case's figure and records which folder was asked about. The
    // lambda holds references to `asked` and `c`, which both outlive the run in this iteration.
    run.setFreeSpace([&](const fs::path& folder) {
      asked.push_back(folder);
      return c.free;
    });
    xb::Status s = run.run(archive);
    // Exactly one query, for the data folder, whether the restore goes ahead or not.
    EXPECT_EQ(asked, std::vector<fs::path>{data});
    if (c.restored) {
      EXPECT_TRUE(s) << s.message().toStdString();
      EXPECT_GT(run.restoredCount(), 0);
      continue;
    }
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("이 백업파일로는 복구할 수 없습니다.")));
    EXPECT_TRUE(s.message().contains(QStringLiteral("디스크 공간이 부족합니다")));
    EXPECT_EQ(run.restoredCount(), 0);
    EXPECT_EQ(fixture::snapshot(data), before);
  }
}

// An open handle without any lock is enough to refuse, since a restore needs the tables
// exclusively. `other` must therefore stay open until the run has returned.
TEST(RestoreRun, ATableOpenElsewhereRefusesNamingItAndChangesNothing) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  auto before = fixture::snapshot(data);
  xb::Table other;
  ASSERT_TRUE(other.open(data / "DRS.DBF"));

  data::SilentProgress quiet;
  data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  EXPECT_EQ(s.code(), xb::StatusCode::NotExclusive);
  EXPECT_TRUE(s.message().contains(QStringLiteral("DRS.DBF")));
  EXPECT_EQ(fixture::snapshot(data), before);
}

// Plays a restore that stops halfway, using a hand-made move list instead of an archive. The list
// file must outlive the failed run, because the next start has nothing else to tell it what
// remains.
TEST(RestoreRun, AnInterruptedMoveListIsFinishedAtTheNextStart) {
  TempDir dir;
  fs::path data = dir / "data";
  writeFile(data / "TMP/RESTORE/0", "restored DRM");
  writeFile(data / "DRM.NSX", "stale index");
  writeFile(data / "DRM.DBF", "old DRM");
  // The second step's file is not there yet: the run stops after the first.
  std::vector<data::MoveStep> steps = {
      {data::MoveStep::Move, data / "TMP/RESTORE/0", data / "DRM.DBF"},
      {data::MoveStep::Move, data / "TMP/RESTORE/1", data / "DRM.SMT"},
      {data::MoveStep::Remove, data / "DRM.NSX", {}},
  };
  EXPECT_FALSE(data::carryOutMoves(data, steps));
  EXPECT_TRUE(fs::exists(data::moveListPath(data)));
  writeFile(data / "TMP/RESTORE/1", "restored memo");

  // The first step's source is already gone by now, so resuming has to accept a finished move and
  // carry on with the memo and the index.
  ASSERT_TRUE(data::finishInterruptedRestore(data));
  EXPECT_EQ(readFile(data / "DRM.DBF"), "restored DRM");
  EXPECT_EQ(readFile(data / "DRM.SMT"), "restored memo");
  EXPECT_FALSE(fs::exists(data / "DRM.NSX"));
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));
  EXPECT_TRUE(data::finishInterruptedRestore(data));  // nothing left to do
}
