// Tables of a folder the program cannot write: opened read-only, read as
// ever, every write refused at once naming the table, not a byte changed;
// on the folder and through a table server alike.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "TableFixture.h"
#include "platform/table/index/nsx/NsxRollback.h"
#include "served/ServedFixture.h"

namespace {

using tabletest::tripNumber;
using tabletest::Trip;

constexpr char kTrips[] = "TRIPS.DBF";

// Every file of `folder` by name, with its bytes.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

void makeSampleTrips(const std::filesystem::path& dbf) {
  tabletest::makeTrips(dbf, {{"NO", "NO", "", false, false}},
                       {{tripNumber(1), "2024.05.01", "09:00", "KIM", 12000, "first trip"},
                        {tripNumber(2), "2024.05.01", "10:00", "LEE", 8000, ""},
                        {tripNumber(3), "2024.05.02", "11:00", "PARK", 15000, "third"}});
}

// While alive, `folder` is marked read-only for the whole process.
struct ReadOnlyMark {
  explicit ReadOnlyMark(std::filesystem::path f) : folder(std::move(f)) {
    xb::setFolderReadOnly(folder, true);
  }
  ~ReadOnlyMark() { xb::setFolderReadOnly(folder, false); }
  std::filesystem::path folder;
};

// A write the office's windows make, on the cursor standing on a row.
struct Write {
  const char* name;
  std::function<xb::Status(xb::Table&)> run;
};

const Write kWrites[] = {
    {"appendBlank", [](xb::Table& t) { return t.appendBlank(); }},
    {"lock", [](xb::Table& t) { return t.lock(); }},
    {"lockTable", [](xb::Table& t) { return t.lockTable(); }},
    {"setString", [](xb::Table& t) { return t.setString("DRV", "CHOI"); }},
    {"setInt", [](xb::Table& t) { return t.setInt("FARE", 1); }},
    {"setMemo", [](xb::Table& t) { return t.setMemo("NOTE", "changed"); }},
    {"deleteRecord", [](xb::Table& t) { return t.deleteRecord(); }},
    {"recall", [](xb::Table& t) { return t.recall(); }},
    {"restoreRow", [](xb::Table& t) { return t.restoreRow(t.rowBytes()); }},
    {"setIntEach", [](xb::Table& t) { return t.setIntEach("FARE", {{1, 5}}); }},
    {"dropLastRow", [](xb::Table& t) { return t.dropLastRow(t.recCount()); }},
    {"deleteWhere", [](xb::Table& t) { return t.deleteWhere("FARE > 0"); }},
    {"indexTag", [](xb::Table& t) { return t.indexTag({"DRV", "DRV", "", false, false}); }},
    {"zap", [](xb::Table& t) { return t.zap(); }},
    {"pack", [](xb::Table& t) { return t.pack(); }},
};

enum class Route { Folder, Server };

class ReadOnlyTable : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    makeSampleTrips(served.folder() / kTrips);
    // A lock that were waited for would fail LockBusy soon, not hang.
    xb::setLockTimeout(std::chrono::milliseconds(200));
  }
  void TearDown() override { xb::setLockTimeout(std::chrono::seconds(60)); }

  xb::Status open(xb::Table& t, xb::OpenMode mode = xb::OpenMode::Shared) {
    if (GetParam() == Route::Folder) return t.open(served.folder() / kTrips, mode);
    return t.openServed(served.link(), kTrips, mode);
  }

  servedtest::ServedFolder served;
};

TEST_P(ReadOnlyTable, ReadsAsEverAndRefusesEveryWriteAtOnceNamingTheTable) {
  // Another cursor that may write holds row 1: a refusal that waited for
  // it would come as LockBusy.
  xb::Table holder;
  XB_ASSERT_OK(holder.open(served.folder() / kTrips));
  XB_ASSERT_OK(holder.goTo(1));
  XB_ASSERT_OK(holder.lock());
  const auto before = folderBytes(served.folder());
  ReadOnlyMark mark(served.folder());
  for (xb::OpenMode mode : {xb::OpenMode::Shared, xb::OpenMode::Exclusive}) {
    xb::Table t;
    XB_ASSERT_OK(open(t, mode));
    EXPECT_TRUE(t.isReadOnly());
    EXPECT_EQ(t.mode(), xb::OpenMode::Shared);  // never held alone
    t.setOrder(1);
    XB_ASSERT_OK(t.seek(tripNumber(3)));
    ASSERT_TRUE(t.found());
    EXPECT_EQ(t.getTrimmed("DRV"), "PARK");
    EXPECT_EQ(t.getMemo("NOTE"), "third");
    EXPECT_EQ(t.keyCount(), 3u);
    for (const Write& w : kWrites) {
      XB_ASSERT_OK(t.goTo(1));
      const xb::Status s = w.run(t);
      EXPECT_EQ(s.code(), xb::StatusCode::IoError) << w.name << ": " << s.message().toStdString();
      EXPECT_TRUE(s.message().contains(QStringLiteral("읽기 전용")) && s.message().endsWith(kTrips))
          << w.name << ": " << s.message().toStdString();
    }
    // Nothing pending: leaving the row writes nothing either.
    XB_EXPECT_OK(t.goTo(2));
    EXPECT_EQ(t.getTrimmed("DRV"), "LEE");
  }
  EXPECT_EQ(folderBytes(served.folder()), before);
}

TEST_P(ReadOnlyTable, AForeignIndexIsRebuiltInMemoryAndLeftAlone) {
  // The index of another table with the same tag: its rows are not these.
  TempDir other;
  tabletest::makeTrips(other / kTrips, {{"NO", "NO", "", false, false}},
                       {{tripNumber(9), "2024.04.01", "08:00", "HAN", 1000, ""}});
  std::filesystem::copy_file(other / "TRIPS.NSX", served.folder() / "TRIPS.NSX",
                             std::filesystem::copy_options::overwrite_existing);
  const auto before = folderBytes(served.folder());
  ReadOnlyMark mark(served.folder());
  xb::Table t;
  XB_ASSERT_OK(open(t));
  ASSERT_TRUE(t.setOrder("NO"));
  XB_ASSERT_OK(t.seek(tripNumber(2)));
  ASSERT_TRUE(t.found());
  EXPECT_EQ(t.getTrimmed("DRV"), "LEE");
  EXPECT_EQ(tabletest::walk(t), (std::vector<uint32_t>{1, 2, 3}));
  t.close();
  EXPECT_EQ(folderBytes(served.folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Routes, ReadOnlyTable, ::testing::Values(Route::Folder, Route::Server),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           return info.param == Route::Folder ? "OnTheFolder" : "ThroughTheServer";
                         });

// The same without a mark, from the files' own permissions: a table whose
// files this user may not write opens read-only. (Root may write any file:
// the marked folder above stands for it there.)
TEST(ReadOnlyTableFiles, AFileThatCannotBeOpenedForWritingOpensReadOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes files without write permission";
  TempDir dir;
  makeSampleTrips(dir / kTrips);
  for (const char* name : {"TRIPS.DBF", "TRIPS.SMT", "TRIPS.NSX"})
    std::filesystem::permissions(dir / name, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read);
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / kTrips));
  EXPECT_TRUE(t.isReadOnly());
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(t.getMemo("NOTE"), "first trip");
  const xb::Status s = t.lock();
  EXPECT_EQ(s.code(), xb::StatusCode::IoError);
  EXPECT_TRUE(s.message().endsWith(kTrips)) << s.message().toStdString();
}

// A folder unmarked again opens for writing, even where a read-only cursor
// of the same table is still open in this thread.
TEST(ReadOnlyTableFiles, AWritableCursorNeverSharesTheReadOnlyFiles) {
  TempDir dir;
  makeSampleTrips(dir / kTrips);
  xb::Table reader, writer;
  {
    ReadOnlyMark mark(dir.path());
    XB_ASSERT_OK(reader.open(dir / kTrips));
  }
  XB_ASSERT_OK(writer.open(dir / kTrips));
  EXPECT_FALSE(writer.isReadOnly());
  XB_ASSERT_OK(writer.goTo(2));
  XB_ASSERT_OK(writer.lock());
  XB_ASSERT_OK(writer.setString("DRV", "CHOI"));
  XB_ASSERT_OK(writer.commit());
  XB_ASSERT_OK(writer.unlock());
  XB_ASSERT_OK(reader.goTo(2));
  EXPECT_EQ(reader.getTrimmed("DRV"), "CHOI");
}

// A copy of a read-only table into a folder that can be written (a backup)
// is made at once: the copier keeps appenders out with a lock a read-only
// descriptor can hold.
TEST(ReadOnlyTableFiles, ACopyElsewhereIsMadeWithoutWaiting) {
  TempDir dir, elsewhere;
  makeSampleTrips(dir / kTrips);
  ReadOnlyMark mark(dir.path());
  xb::setLockTimeout(std::chrono::milliseconds(200));
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / kTrips));
  ASSERT_TRUE(t.isReadOnly());
  const xb::Status copied = t.copyFile(elsewhere / kTrips);
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(copied);
  xb::Table copy;
  XB_ASSERT_OK(copy.open(elsewhere / kTrips));
  EXPECT_FALSE(copy.isReadOnly());
  XB_ASSERT_OK(copy.goTo(1));
  EXPECT_EQ(copy.getMemo("NOTE"), "first trip");
  EXPECT_EQ(copy.recCount(), 3u);
}

// A folder no one may write (a read-only share, chmod -R a-w) whose tables
// were saved before, so that their rollback files lie beside them: read
// through the index as ever by a user who may not write. (Root writes any
// file: the child gives root up first.)
TEST(ReadOnlyTableFiles, AFolderNoOneMayWriteIsReadThroughItsIndexBesideItsRollbackFiles) {
  TempDir dir;
  makeSampleTrips(dir / kTrips);
  ASSERT_TRUE(std::filesystem::exists(dir / "TRIPS.NSJ"));
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                        std::filesystem::perms::others_read;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    std::filesystem::permissions(entry.path(), readOnly);
  std::filesystem::permissions(dir.path(), readOnly | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
  constexpr int kNoOtherUser = 77;
  const int code = inChild([&] {
    // Entered first: the folders above may be closed to that user.
    if (::chdir(dir.path().c_str()) != 0) return 10;
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kNoOtherUser;
    xb::Table t;
    if (!t.open(kTrips)) return 1;
    if (!t.isReadOnly()) return 2;
    t.setOrder(1);
    if (!t.seek(tripNumber(3)) || !t.found() || t.getTrimmed("DRV") != "PARK") return 3;
    return t.keyCount() == 3 ? 0 : 4;
  });
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  if (code == kNoOtherUser) GTEST_SKIP() << "root may not become another user here";
  EXPECT_EQ(code, 0);
}

// A writer died in the middle of a change in a folder this program may not
// write: told, nothing written back, the table read as its files hold it
// (its index built anew for this program alone); a PC that may write takes
// the change back at its next open.
TEST(ReadOnlyTableFiles, AChangeLeftUnfinishedIsToldAndLeftForAPCThatMayWrite) {
  TempDir dir;
  makeSampleTrips(dir / kTrips);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dir / kTrips));
    XB_ASSERT_OK(t.goTo(2));
    XB_ASSERT_OK(t.lock());
    XB_ASSERT_OK(t.setString("DRV", "CHOI"));
    XB_ASSERT_OK(t.commit());
    XB_ASSERT_OK(t.unlock());
  }
  // Its rollback file holds row 2's driver as it was, and the index header
  // as the change found it.
  {
    xb::FileHandle index, table;
    XB_ASSERT_OK(xb::FileHandle::open(dir / "TRIPS.NSX", false, &index));
    XB_ASSERT_OK(xb::FileHandle::open(dir / kTrips, false, &table));
    xb::nsx::RollbackImage image;
    image.indexInode = index.inode();
    image.tableInode = table.inode();
    XB_ASSERT_OK(index.size(&image.indexSize));
    XB_ASSERT_OK(table.size(&image.tableSize));
    const std::string rows = readFile(dir / kTrips);
    ASSERT_NE(rows.find("CHOI"), std::string::npos);
    image.images.push_back({xb::nsx::Target::Table, rows.find("CHOI"), "LEE "});
    image.images.push_back({xb::nsx::Target::Index, 0, readFile(dir / "TRIPS.NSX").substr(0, 1024)});
    image.headerAfter = xb::nsx::bytesCheck("a header never written");
    xb::nsx::RollbackFile rollback;
    XB_ASSERT_OK(rollback.open(dir / "TRIPS.NSJ", false));
    XB_ASSERT_OK(rollback.store(image));
  }
  const auto before = folderBytes(dir.path());
  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
  {
    ReadOnlyMark mark(dir.path());
    xb::Table t;
    XB_ASSERT_OK(t.open(dir / kTrips));
    EXPECT_TRUE(t.isReadOnly());
    t.setOrder(1);
    XB_ASSERT_OK(t.seek(tripNumber(2)));
    ASSERT_TRUE(t.found());
    EXPECT_EQ(t.getTrimmed("DRV"), "CHOI");
    EXPECT_EQ(t.keyCount(), 3u);
  }
  xb::setDamageNotice(nullptr);
  EXPECT_EQ(folderBytes(dir.path()), before);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].message().startsWith(QStringLiteral("TRIPS.NSX 인덱스 화일에 끝나지 않은 변경이")))
      << notices[0].message().toStdString();

  xb::Table writer;
  XB_ASSERT_OK(writer.open(dir / kTrips));
  XB_ASSERT_OK(writer.goTo(2));
  EXPECT_EQ(writer.getTrimmed("DRV"), "LEE");
}

}  // namespace
