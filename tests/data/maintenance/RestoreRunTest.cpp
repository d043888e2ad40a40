// The restore run: a backup comes back byte for byte with every index of
// the data folder, COIN, TIME and DATA removed; a hostile or damaged
// archive, a table member that is no table of its name, or a table held
// elsewhere, leaves the data folder byte-identical.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <functional>

#include "MaintenanceFolder.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RestoreRun.h"
#include "TableRows.h"
#include "data/tables/CustomerTables.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

fs::path backUp(const fs::path& data, const fs::path& archive) {
  data::SilentProgress quiet;
  data::BackupRun run(data, fixture::maintenanceTableNames(), quiet);
  EXPECT_TRUE(run.run(archive));
  return archive;
}

// Every file of the data folder but those of TMP, the program's scratch
// folder, where the restore keeps its lock file.
std::map<std::string, std::string> dataFiles(const fs::path& data) {
  return fixture::snapshot(data, {"TMP"});
}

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
    zip_source_t* src = zip_source_buffer(zip, "payload", 7, 0);
    zip_int64_t i = zip_file_add(zip, m.name.c_str(), src, m.encoding);
    ASSERT_GE(i, 0) << m.name;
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

TEST(RestoreRun, PutsTheBackupBackAndDropsTheIndexesOfTheTableFolders) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  auto atBackup = fixture::snapshot(data, {"BackUp", "TMP"});

  writeFile(data / "DRM.DBF", "rows written after the backup");
  fs::remove(data / "COIN/DB202405.SMT");
  writeFile(data / "DRM.NSX", "index of the newer rows");
  writeFile(data / "CIDLOG.NSX", "index of a table the archive does not hold");
  writeFile(data / "DRS.SMT", "a memo file the backed-up DRS never had");
  fs::rename(data / "IMAGE", data / "Image");  // another spelling of the same folder

  data::SilentProgress quiet;
  data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  ASSERT_TRUE(s) << s.message().toStdString();
  EXPECT_EQ(run.restoredCount(), static_cast<int>(fixture::expectedBackupMembers().size()));

  EXPECT_FALSE(fs::exists(data / "DRM.NSX"));
  EXPECT_FALSE(fs::exists(data / "DRS.SMT"));
  EXPECT_FALSE(fs::exists(data / "CIDLOG.NSX"));  // every index of the folder goes
  EXPECT_TRUE(fs::exists(data / "MONTH/M202405.NSX"));  // the archive brought it
  EXPECT_FALSE(fs::exists(data / "IMAGE"));
  fs::rename(data / "Image", data / "IMAGE");
  auto now = fixture::snapshot(data, {"BackUp", "TMP"});
  EXPECT_EQ(now, atBackup);
  EXPECT_FALSE(fs::exists(data / "TMP/RESTORE"));
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));

  xb::Table drm;  // opens, with its memos
  ASSERT_TRUE(drm.open(data / "DRM.DBF"));
  ASSERT_TRUE(drm.goTop());
  EXPECT_FALSE(drm.getMemo("SLM88").empty());
}

TEST(RestoreRun, HostileOrDamagedArchivesLeaveTheDataFolderAsItWas) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  std::string good = readFile(backUp(data, dir / "good.ZIP2"));
  // A byte of the first member's data, which its check guards: a byte of
  // its header's time may be taken as another time.
  const auto u16At = [&](size_t at) { return size_t(uint8_t(good[at]) | uint8_t(good[at + 1]) << 8); };
  const size_t firstData = 30 + u16At(26) + u16At(28);
  std::string flipped = good;
  flipped[firstData] = static_cast<char>(flipped[firstData] ^ 0x40);
  auto before = dataFiles(data);

  struct Case {
    const char* what;
    std::vector<HostileMember> members;  // empty: `bytes` is the archive
    std::string bytes;
  };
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
    EXPECT_EQ(dataFiles(data), before);
  }
}

TEST(RestoreRun, AnArchiveLargerThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  writeFile(data / "IMAGE/PHOTO.BMP", std::string(8 << 20, 'p'));  // packs to almost nothing
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  writeFile(data / "DRM.DBF", "rows written after the backup");
  auto before = dataFiles(data);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::SilentProgress quiet;
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    std::vector<fs::path> asked;
    run.setFreeSpace([&](const fs::path& folder) {
      asked.push_back(folder);
      return c.free;
    });
    xb::Status s = run.run(archive);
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
    EXPECT_EQ(dataFiles(data), before);
  }
}

TEST(RestoreRun, ATableOpenElsewhereRefusesNamingItAndChangesNothing) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  auto before = dataFiles(data);
  xb::Table other;
  ASSERT_TRUE(other.open(data / "DRS.DBF"));

  data::SilentProgress quiet;
  data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  EXPECT_EQ(s.code(), xb::StatusCode::NotExclusive);
  EXPECT_TRUE(s.message().contains(QStringLiteral("DRS.DBF")));
  EXPECT_EQ(dataFiles(data), before);
}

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

  QString notice;
  ASSERT_TRUE(data::finishInterruptedRestore(data, &notice));
  EXPECT_TRUE(notice.contains(QStringLiteral("마저 끝냈습니다"))) << notice.toStdString();
  EXPECT_EQ(readFile(data / "DRM.DBF"), "restored DRM");
  EXPECT_EQ(readFile(data / "DRM.SMT"), "restored memo");
  EXPECT_FALSE(fs::exists(data / "DRM.NSX"));
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));
  notice.clear();
  EXPECT_TRUE(data::finishInterruptedRestore(data, &notice));  // nothing left to do
  EXPECT_TRUE(notice.isEmpty());  // told once
}

// Members with a valid CRC that are no table of their name: each refuses
// the restore, naming the member, before anything is replaced.
TEST(RestoreRun, ATableMemberThatIsNoTableOfItsNameIsRefusedByName) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  auto before = dataFiles(data);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;  // on a copy of the folder
    const char* named;
    const char* why;
    const char* dropped = nullptr;  // a member taken out of the archive
  };
  const Case cases[] = {
      {"text", [](const fs::path& d) { writeFile(d / "DRM.DBF", "고객 명단입니다\r\n"); },
       "DRM.DBF", "테이블 화일이 아닙니다"},
      // Its first bytes read as a header counting 544,434,464 rows.
      {"long text",
       [](const fs::path& d) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "name    phone   address line\r\n";
         writeFile(d / "DRM.DBF", text);
       },
       "DRM.DBF", "테이블 화일이 아닙니다"},
      {"zero bytes",
       [](const fs::path& d) { writeFile(d / "DRM.DBF", std::string(1 << 20, '\0')); }, "DRM.DBF",
       "테이블 화일이 아닙니다"},
      {"other fields",
       [](const fs::path& d) {
         fs::remove(d / "DRS.DBF");
         ASSERT_TRUE(xb::createTable(d / "DRS.DBF", {{"NAME", 'C', 20, 0}}, 4));
       },
       "DRS.DBF", "필드가 DRS.DBF 테이블과 다릅니다"},
      {"cash book of other fields",
       [](const fs::path& d) {
         fs::remove(d / "COIN/DB202405.DBF");
         ASSERT_TRUE(xb::createTable(d / "COIN/DB202405.DBF", {{"NAME", 'C', 20, 0}}, 4));
       },
       "COIN/DB202405.DBF", "필드가 SLCOIN.DBF 테이블과 다릅니다"},
      // An archive of an older backup, which kept a table without its memo.
      {"memo member missing", [](const fs::path&) {}, "COIN/DB202405.DBF",
       "메모 화일(DB202405.SMT)이 백업에 없습니다", "COIN/DB202405.SMT"},
      {"rows cut short",
       [](const fs::path& d) {
         // The header still counts 5 rows; the bytes hold 2.5 of them.
         std::string bytes = readFile(d / "DRM.DBF");
         const size_t header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
         const size_t row = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
         writeFile(d / "DRM.DBF", bytes.substr(0, header + row * 5 / 2));
       },
       "DRM.DBF", "화일이 잘려 있습니다: 헤더의 5건 중 2건만 있습니다"},
      // A stick that filled up: the memo file ends before the memos the
      // rows point to.
      {"memo cut short",
       [](const fs::path& d) {
         std::string bytes = readFile(d / "DRM.SMT");
         writeFile(d / "DRM.SMT", bytes.substr(0, bytes.size() - 20));
       },
       "DRM.DBF", "메모 화일(DRM.SMT)이 잘렸거나 손상되어 1건의 메모를 읽을 수 없습니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path spoilt = dir / "spoilt";
    fs::remove_all(spoilt);
    fs::copy(data, spoilt, fs::copy_options::recursive);
    c.spoil(spoilt);
    fs::path archive = backUp(spoilt, dir / "spoilt.ZIP2");
    if (c.dropped) {
      int code = 0;
      zip_t* zip = zip_open(archive.c_str(), 0, &code);
      ASSERT_NE(zip, nullptr);
      ASSERT_EQ(zip_delete(zip, static_cast<zip_uint64_t>(zip_name_locate(zip, c.dropped, 0))), 0);
      ASSERT_EQ(zip_close(zip), 0);
    }

    data::SilentProgress quiet;
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(archive);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("이 백업파일로는 복구할 수 없습니다.")));
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.named) + QStringLiteral(" (") +
                                     QString::fromUtf8(c.why)))
        << s.message().toStdString();
    EXPECT_EQ(run.restoredCount(), 0);
    EXPECT_EQ(dataFiles(data), before);
  }
}

// A table the archive does not hold loses its index too, so it must be
// free: held elsewhere it refuses the restore; free, it keeps its rows.
TEST(RestoreRun, ATableOutsideTheArchiveWithAnIndexMustBeFree) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path archive = backUp(data, dir / "SL.ZIP2");
  ASSERT_TRUE(xb::createTable(data / "DRL.DBF", {{"DRL01", 'C', 10, 0}}, 4));
  {
    xb::Table drl;
    ASSERT_TRUE(drl.open(data / "DRL.DBF", xb::OpenMode::Exclusive));
    ASSERT_TRUE(drl.indexTag({"DRL01", "DRL01", "", false, false}));
    addRow(drl, {{"DRL01", std::string("1")}});
  }
  ASSERT_TRUE(fs::exists(data / "DRL.NSX"));
  auto before = dataFiles(data);
  data::SilentProgress quiet;
  {
    xb::Table other;
    ASSERT_TRUE(other.open(data / "DRL.DBF"));
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(archive);
    EXPECT_EQ(s.code(), xb::StatusCode::NotExclusive);
    EXPECT_TRUE(s.message().contains(QStringLiteral("DRL.DBF")));
    EXPECT_EQ(dataFiles(data), before);
  }
  data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
  xb::Status s = run.run(archive);
  ASSERT_TRUE(s) << s.message().toStdString();
  EXPECT_FALSE(fs::exists(data / "DRL.NSX"));
  EXPECT_EQ(readFile(data / "DRL.DBF"), before["DRL.DBF"]);
}

// The last member of a real backup decides nothing too late: a name no
// folder holds, a character no name may have, or a place taken by a folder
// refuses the archive before the first table is replaced.
TEST(RestoreRun, EveryMemberNameIsJudgedBeforeTheFirstTableIsReplaced) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  fs::path good = backUp(data, dir / "SL.ZIP2");
  writeFile(data / "DRM.DBF", "rows written after the backup");
  fs::create_directories(data / "IMAGE/TAKEN.JPG");
  auto before = dataFiles(data);

  std::string longKorean;
  for (int i = 0; i < 100; ++i) longKorean += "사";  // 300 bytes
  struct Case {
    const char* what;
    std::string lastMember;
    const char* why;
  };
  const Case cases[] = {
      {"a picture named in 100 Korean characters", "IMAGE/" + longKorean + ".JPG",
       "화일 이름이 너무 깁니다"},
      {"a tab in the name", "IMAGE/A\tB.JPG", "화일 이름에 쓸 수 없는 문자"},
      {"a line break in the name", "MONTH/A\nR\tX.DAT", "화일 이름에 쓸 수 없는 문자"},
      {"a folder where the file goes", "IMAGE/TAKEN.JPG", "같은 이름의 폴더"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path archive = dir / "hostile.ZIP2";
    fs::copy_file(good, archive, fs::copy_options::overwrite_existing);
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), 0, &code);
    ASSERT_NE(zip, nullptr);
    zip_source_t* src = zip_source_buffer(zip, "picture", 7, 0);
    ASSERT_GE(zip_file_add(zip, c.lastMember.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(zip), 0);

    data::SilentProgress quiet;
    data::RestoreRun run(data, fixture::maintenanceTableNames(), quiet);
    xb::Status s = run.run(archive);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("이 백업파일로는 복구할 수 없습니다.")))
        << s.message().toStdString();
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.why))) << s.message().toStdString();
    EXPECT_EQ(run.restoredCount(), 0);
    EXPECT_EQ(dataFiles(data), before);
    EXPECT_FALSE(fs::exists(data::moveListPath(data)));
  }
}

// A list the next start cannot finish either is told once, naming the file
// and what to do, and never again: every step it can do is done.
TEST(RestoreRun, AMoveListThatCannotBeFinishedIsToldOnceAndNotAtEveryStart) {
  TempDir dir;
  fs::path data = dir / "data";
  writeFile(data / "TMP/RESTORE/0", "restored DRM");
  writeFile(data / "TMP/RESTORE/1", "restored picture");
  writeFile(data / "DRM.DBF", "old DRM");
  writeFile(data / "DRM.NSX", "stale index");
  fs::create_directories(data / "IMAGE/TAKEN.JPG/inside");
  const std::vector<data::MoveStep> steps = {
      {data::MoveStep::Move, data / "TMP/RESTORE/1", data / "IMAGE/TAKEN.JPG"},
      {data::MoveStep::Move, data / "TMP/RESTORE/0", data / "DRM.DBF"},
      {data::MoveStep::Remove, data / "DRM.NSX", {}},
  };
  xb::Status run = data::carryOutMoves(data, steps);
  EXPECT_FALSE(run);
  EXPECT_TRUE(run.message().contains(QStringLiteral("다시 시작하면"))) << run.message().toStdString();
  ASSERT_TRUE(fs::exists(data::moveListPath(data)));

  QString notice;
  xb::Status first = data::finishInterruptedRestore(data, &notice);
  EXPECT_FALSE(first);
  EXPECT_TRUE(first.message().contains(QStringLiteral("TAKEN.JPG")));
  EXPECT_TRUE(first.message().contains(QStringLiteral("같은 백업파일로 다시 복구하십시오")))
      << first.message().toStdString();
  EXPECT_EQ(readFile(data / "DRM.DBF"), "restored DRM");
  EXPECT_FALSE(fs::exists(data / "DRM.NSX"));
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));

  notice.clear();
  EXPECT_TRUE(data::finishInterruptedRestore(data, &notice));  // the next start: silent
  EXPECT_TRUE(notice.isEmpty());
}

// A step of a cut-off list is done only when its target holds exactly what
// was to be moved there: a source that vanished otherwise (another run
// removed it) is told, naming it, never taken for done.
TEST(RestoreRun, AMoveIsDoneOnlyWhenItsTargetHoldsWhatItMoved) {
  struct Case {
    const char* what;
    bool sourceArrived;  // the rename was done before the cut
    bool digestKnown;    // lists of earlier versions have none
    bool finished;
  };
  const Case cases[] = {{"renamed before the cut", true, true, true},
                        {"source removed by another run", false, true, false},
                        {"source removed, list without digests", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path data = dir / "data";
    const fs::path staged = data / "TMP/RESTORE.abc123/0";
    writeFile(staged, "restored DRM");
    writeFile(data / "DRM.DBF", "current DRM");
    data::FileDigest digest;
    ASSERT_TRUE(data::digestOf(staged, &digest));
    const std::string sizeAndCrc =
        c.digestKnown ? std::to_string(digest.size) + "\t" + std::to_string(digest.crc) : "-\t-";
    writeFile(data::moveListPath(data), "K\tRESTORE\tSL.ZIP2\nM\t" + staged.string() + "\t" +
                                            (data / "DRM.DBF").string() + "\t" + sizeAndCrc +
                                            "\n");
    if (c.sourceArrived)
      fs::rename(staged, data / "DRM.DBF");
    else
      fs::remove(staged);

    QString notice;
    const xb::Status s = data::finishInterruptedRestore(data, &notice);
    EXPECT_EQ(bool(s), c.finished) << s.message().toStdString();
    EXPECT_EQ(readFile(data / "DRM.DBF"), c.sourceArrived ? "restored DRM" : "current DRM");
    if (c.finished) {
      EXPECT_TRUE(notice.contains(QStringLiteral("마저 끝냈습니다"))) << notice.toStdString();
    } else {
      EXPECT_TRUE(s.message().contains(QStringLiteral("옮길 화일이 없어졌습니다")))
          << s.message().toStdString();
      EXPECT_TRUE(s.message().contains(QString::fromStdString(staged.string())));
      EXPECT_TRUE(notice.isEmpty());
    }
    EXPECT_FALSE(fs::exists(data::moveListPath(data)));  // told once
  }
}
