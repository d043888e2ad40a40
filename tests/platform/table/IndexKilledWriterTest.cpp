// A writer killed with SIGKILL at random instants, round after round, on
// each route: after each kill a fresh open shows every tag equal to the
// reference of the rows then in the file, whatever the kill interrupted
// (a commit, a batch of appends, a rewrite of many rows, a pack).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TempDir.h"

namespace indexkill {

constexpr int kFirstRows = 150;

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
      s = routes.open(t, path, xb::OpenMode::Exclusive);
      if (s) s = t.pack();
      t.close();
      if (s) s = routes.open(t, path);
    } else {
      s = indexref::writeAtRandom(t, gen);
    }
    if (!s) return 2;
  }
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      _exit(writeUntilKilled(routes, path, seed, packEvery, ready[1]));
    }
    ASSERT_GT(pid, 0);
    close(ready[1]);
    char c = 0;
    const bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (started) usleep(gen() % longestLifeUs);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " seed " << seed
                                     << ": the writer stopped by itself, code "
                                     << WEXITSTATUS(status);

    // The dead writer's locks are let go (through the server once it sees
    // the connection gone): the table lock waits for that.
    xb::Table t;
    XB_ASSERT_OK(routes.open(t, path)) << "round " << round;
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

}  // namespace indexkill
