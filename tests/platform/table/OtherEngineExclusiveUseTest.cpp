// Exclusive use beside the office's other xBase engine, which marks every
// open of a table's files with a whole-file flock() (shared, or exclusive
// for its exclusive use: a pack, a zap): this engine marks its opens the
// same way, so neither packs, zaps or replaces a table the other has open,
// and the one refused is told in Korean which table it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "OtherEngineTool.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TableFixture.h"
#include "TempDir.h"

namespace otherengine {

namespace fs = std::filesystem;

// Whether a description of its own, as another program's open has, gets
// the mark `how` (LOCK_SH or LOCK_EX) on `file` without waiting.
bool otherProgramMarks(const fs::path& file, int how) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool got = ::flock(fd, how | LOCK_NB) == 0;
  ::close(fd);
  return got;
}

// The refusal told when another program has the table: Korean, naming it.
void expectToldOtherProgram(const xb::Status& s, const char* table) {
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.code(), xb::StatusCode::NotExclusive);
  const std::string text = s.message().toStdString();
  EXPECT_NE(text.find("다른 프로그램이"), std::string::npos) << text;
  EXPECT_NE(text.find(table), std::string::npos) << text;
}

class OtherEngineExclusiveUse : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    path = dir / "TRIP.DBF";
    tabletest::makeTrips(path, {{"NO", "NO", "", false, false}},
                         {{"         1", "2024.03.01", "09:00", "KIM", 10, "memo"},
                          {"         2", "2024.03.01", "09:30", "LEE", 20, ""}});
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
  }

  TempDir dir;
  fs::path path;
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, OtherEngineExclusiveUse,
                         ::testing::Values(Route::Local, Route::Served), routeName);

// Every file of a table open here carries the mark: another program may
// open it too (shared) but not have it to itself; an exclusive open here
// keeps every other open out. Two shared cursors of one process both hold
// it; the mark goes with the last close.
TEST_P(OtherEngineExclusiveUse, EveryFileOfAnOpenTableIsMarked) {
  const fs::path files[] = {path, dir / "TRIP.NSX", dir / "TRIP.SMT"};
  for (const fs::path& file : files) ASSERT_TRUE(fs::exists(file)) << file;
  {
    xb::Table one, two;
    XB_ASSERT_OK(routes->open(one, path));
    XB_ASSERT_OK(routes->open(two, path));
    for (const fs::path& file : files) {
      EXPECT_TRUE(otherProgramMarks(file, LOCK_SH)) << file.filename();
      EXPECT_FALSE(otherProgramMarks(file, LOCK_EX)) << file.filename();
    }
    one.close();
    for (const fs::path& file : files) {
      EXPECT_FALSE(otherProgramMarks(file, LOCK_EX)) << file.filename() << " after one close";
    }
  }
  {
    xb::Table alone;
    XB_ASSERT_OK(routes->open(alone, path, xb::OpenMode::Exclusive));
    for (const fs::path& file : files) {
      EXPECT_FALSE(otherProgramMarks(file, LOCK_SH)) << file.filename();
    }
    // A pack puts new files in place: they are held alike.
    XB_ASSERT_OK(alone.pack());
    for (const fs::path& file : files) {
      EXPECT_FALSE(otherProgramMarks(file, LOCK_SH)) << file.filename() << " after the pack";
    }
  }
  for (const fs::path& file : files) {
    EXPECT_TRUE(otherProgramMarks(file, LOCK_EX)) << file.filename() << " after the close";
  }
}

// The other engine's exclusive use (its pack, its zap) holds the exclusive
// mark: this program neither opens the table nor appends to it meanwhile,
// and says why.
TEST_P(OtherEngineExclusiveUse, TheOtherEnginesExclusiveUseKeepsThisOneOut) {
  int fd = -1;
  HeldByChild other([&] {
    fd = ::open(path.c_str(), O_RDWR);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  });
  ASSERT_TRUE(other.held());
  for (xb::OpenMode mode : {xb::OpenMode::Shared, xb::OpenMode::Exclusive}) {
    xb::Table t;
    expectToldOtherProgram(routes->open(t, path, mode), "TRIP.DBF");
  }
}

// A pack or a zap asked while the other engine appends is refused; every
// row that engine appended is kept, and its check passes.
TEST_P(OtherEngineExclusiveUse, APackOrZapWhileTheOtherEngineAppendsIsRefused) {
  if (const std::string missing = hbnsxMissing(); !missing.empty()) GTEST_SKIP() << missing;
  constexpr int kTheirs = 300;
  HbnsxRun other(path, "append", kTheirs, dir / "append.log");
  ASSERT_TRUE(other.started());
  // Once it has the table open (its first row is there), while it appends.
  const uintmax_t before = fs::file_size(path);
  while (other.running() && fs::file_size(path) == before) usleep(1000);
  int asked = 0;
  for (; asked < 4 && other.running(); ++asked) {
    xb::Table t;
    const xb::Status opened = routes->open(t, path, xb::OpenMode::Exclusive);
    expectToldOtherProgram(opened, "TRIP.DBF");
    if (opened) {
      XB_ASSERT_OK(asked % 2 == 0 ? t.pack() : t.zap());
    }
  }
  const std::string appended = other.finish();
  EXPECT_GT(asked, 0) << "hbnsx was done before a pack was asked";
  EXPECT_NE(appended.find("OK appended=" + std::to_string(kTheirs)), std::string::npos) << appended;
  const Answer check = runHbnsx(path);
  EXPECT_TRUE(check.ok) << check.text;
  EXPECT_NE(check.text.find("rows=" + std::to_string(2 + kTheirs)), std::string::npos)
      << check.text;
}

}  // namespace otherengine
