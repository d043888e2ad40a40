// A writer killed with SIGKILL at random instants, round after round, on
// each route: after each kill a fresh open shows every tag equal to the
// reference of the rows then in the file, whatever the kill interrupted
// (a commit, a batch of appends, a rewrite of many rows, a pack).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <random>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/index/nsx/NsxRollback.h"

namespace indexkill {

constexpr int kFirstRows = 150;

// A killed writer's open marks outlive it while the kernel ends its
// pending reads: an open that meets them is tried again for a while, as an
// office's pack waits for a PC closing the table.
xb::Status openWhenFree(TableRoutes& routes, xb::Table& t, const std::filesystem::path& path,
                        xb::OpenMode mode = xb::OpenMode::Shared) {
  xb::Status s = routes.open(t, path, mode);
  for (int tries = 0; !s && tries < 100; ++tries) {
    usleep(50'000);
    s = routes.open(t, path, mode);
  }
  return s;
}

// Writes at random until killed; with `packEvery`, packs about every so
// many steps (holding the table alone). Answers an exit code only when a
// write fails.
int writeUntilKilled(TableRoutes& routes, const std::filesystem::path& path, unsigned seed,
                     unsigned packEvery, int ready) {
  std::mt19937 gen(seed);
  xb::Table t;
  xb::Status s = routes.open(t, path);
  if (!s || write(ready, "r", 1) != 1) return 1;
  for (;;) {
    if (packEvery != 0 && gen() % packEvery == 0) {
      t.close();
      s = openWhenFree(routes, t, path, xb::OpenMode::Exclusive);
      if (s) s = t.pack();
      t.close();
      if (s) s = routes.open(t, path);
    } else {
      s = indexref::writeAtRandom(t, gen);
    }
    if (!s) return 2;
  }
}

// Starts a writer (writeUntilKilled()) in a child process and kills it
// `lifeUs` after it opened the table; answers its wait status.
int killWriter(TableRoutes& routes, const std::filesystem::path& path, unsigned seed,
               unsigned packEvery, unsigned lifeUs) {
  int ready[2];
  if (pipe(ready) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    _exit(writeUntilKilled(routes, path, seed, packEvery, ready[1]));
  }
  close(ready[1]);
  char c = 0;
  const bool started = pid > 0 && read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (pid <= 0) return 0;
  if (started) usleep(lifeUs);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Rounds of a writer started, killed after a random while of up to
// `longestLifeUs`, and every tag checked after a fresh open.
void killRounds(Route route, const std::filesystem::path& folder, int rounds, unsigned packEvery,
                unsigned longestLifeUs) {
  const std::filesystem::path path = folder / "KILLED.DBF";
  XB_ASSERT_OK(indexref::createTagged(path));
  std::mt19937 gen(23);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(path));
    for (int i = 0; i < kFirstRows; ++i) XB_ASSERT_OK(indexref::appendRandomRow(t, gen));
  }
  TableRoutes routes(route, folder);
  ASSERT_TRUE(routes.ready());

  for (int round = 1; round <= rounds; ++round) {
    const unsigned seed = gen();
    const int status = killWriter(routes, path, seed, packEvery, gen() % longestLifeUs);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " seed " << seed
                                     << ": the writer stopped by itself, code "
                                     << WEXITSTATUS(status);

    // The dead writer's locks are let go (through the server once it sees
    // the connection gone): the table lock waits for that.
    xb::Table t;
    XB_ASSERT_OK(openWhenFree(routes, t, path)) << "round " << round;
    XB_ASSERT_OK(t.lockTable()) << "round " << round;
    std::vector<indexref::Row> rows;
    XB_ASSERT_OK(indexref::readRows(t, &rows)) << "round " << round;
    ASSERT_EQ(indexref::compareAllTags(t, rows, gen, {6, 1, false}), "")
        << "round " << round << " writer seed " << seed << ", " << rows.size() << " rows";
  }
}

class IndexKilledWriter : public ::testing::TestWithParam<Route> {
 protected:
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Routes, IndexKilledWriter, ::testing::ValuesIn(kAllRoutes), routeName);

TEST_P(IndexKilledWriter, EveryTagMatchesTheRowsAfterEachKill) {
  // Through the server each check pays a round trip per step: fewer and
  // shorter rounds, so that the table stays small.
  if (GetParam() == Route::Local) {
    killRounds(Route::Local, dir.path(), 40, 0, 40000);
  } else {
    killRounds(GetParam(), dir.path(), 12, 0, 10000);
  }
}

// A writer that packs often, killed at random instants, some inside a pack:
// a kill once the packed table is in place and before its index leaves the
// old index, whose tags hold the row numbers of before the pack; the next
// open must find it behind the table and rebuild it.
TEST(IndexKilledPack, EveryTagMatchesTheRowsAfterAPackIsKilled) {
  TempDir dir;
  killRounds(Route::Local, dir.path(), 60, 15, 40000);
}

// Whether the writer left a change in the middle (its rollback file hot).
bool changeLeft(const std::filesystem::path& rollback) {
  xb::nsx::RollbackFile file;
  xb::nsx::RollbackImage image;
  bool whole = false;
  return file.open(rollback, false) && file.load(&image, &whole) && whole;
}

// What the office's other engine does to the index header on each write of
// its own, keeping no rollback file: the update counter moved on, under
// that engine's lock byte of the index.
void writtenOverByTheOtherEngine(const std::filesystem::path& index) {
  const int fd = ::open(index.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = 1000000000;
  l.l_len = 1;
  ASSERT_EQ(fcntl(fd, F_SETLKW, &l), 0);
  unsigned char counter[2];
  ASSERT_EQ(pread(fd, counter, 2, 4), 2);
  const unsigned moved = (counter[0] | counter[1] << 8) + 1;
  counter[0] = static_cast<unsigned char>(moved);
  counter[1] = static_cast<unsigned char>(moved >> 8);
  ASSERT_EQ(pwrite(fd, counter, 2, 4), 2);
  ::close(fd);
}

// A writer killed in the middle of an index change, then the index written
// by a program that keeps no rollback file before any process of ours came:
// the change can no longer be taken back, so the next open builds the index
// anew and tells so, and every tag equals the rows.
TEST(IndexKilledThenWrittenOver, TheNextOpenBuildsTheIndexAnewAndTellsSo) {
  TempDir dir;
  const std::filesystem::path path = dir / "KILLED.DBF";
  XB_ASSERT_OK(indexref::createTagged(path));
  std::mt19937 gen(31);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(path));
    for (int i = 0; i < kFirstRows; ++i) XB_ASSERT_OK(indexref::appendRandomRow(t, gen));
  }
  TableRoutes routes(Route::Local, dir.path());
  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
  int left = 0;
  for (int round = 1; left < 3 && round <= 400; ++round) {
    const int status = killWriter(routes, path, gen(), 0, gen() % 20000);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
    if (!changeLeft(dir / "KILLED.NSJ")) continue;
    ++left;
    ASSERT_NO_FATAL_FAILURE(writtenOverByTheOtherEngine(dir / "KILLED.NSX"));
    notices.clear();
    xb::Table t;
    XB_ASSERT_OK(t.open(path)) << "round " << round;
    XB_ASSERT_OK(t.lockTable()) << "round " << round;
    std::vector<indexref::Row> rows;
    XB_ASSERT_OK(indexref::readRows(t, &rows)) << "round " << round;
    ASSERT_EQ(indexref::compareAllTags(t, rows, gen, {6, 1, false}), "") << "round " << round;
    ASSERT_EQ(notices.size(), 1u) << "round " << round;
    EXPECT_TRUE(notices[0].message().contains(QStringLiteral("KILLED.NSX 인덱스 화일이 테이블과 맞지 않아")))
        << notices[0].message().toStdString();
    EXPECT_FALSE(changeLeft(dir / "KILLED.NSJ")) << "round " << round;
  }
  xb::setDamageNotice(nullptr);
  EXPECT_EQ(left, 3) << "too few writers were killed inside a change";
}

}  // namespace indexkill
