// Processes running units over the same rows, declared in different orders
// and mixing whole tables with rows: the unit's one lock order keeps them
// from waiting on each other in a circle, and no increment is lost; on the
// folder, through the table server and mixed.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "UnitFixture.h"
#include "data/units/UnitOfWork.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Longer than the lock time-out, so units that waited on each other in a circle would run into
// that time-out during the test and be counted as failed.
constexpr auto kRunFor = std::chrono::seconds(20);
constexpr auto kTimeout = std::chrono::seconds(10);

// A child sends this through a pipe as raw bytes, so it must stay plain numbers: a string or
// pointer member would mean nothing in the parent.
struct Tally {
  long committed = 0;
  long failed = 0;
  long longestWaitMs = 0;
};

// Units until the end time, each adding 1 to STAT row 1 and RECV row 1.
Tally crossUnits(const std::filesystem::path& folder, TableRoutes& routes, bool statFirst,
                 SteadyClock::time_point end) {
  Tally tally;
  std::mt19937 random(statFirst ? 1 : 2);
  std::uniform_int_distribution<int> pause(5000, 25000);
  unitfx::Tables t;
  // A failed open is reported as one failed unit, which the caller's check for zero failures
  // catches.
  if (!t.open(folder, &routes)) return {0, 1, 0};
  while (SteadyClock::now() < end) {
    data::UnitOfWork unit(folder);
    // RECV is declared either way; only STAT moves before or after it. The two processes pass
    // opposite flags, so their declarations cross.
    if (statFirst) unit.lockRow(t.stat, 1);
    unit.lockRow(t.recv, 1);
    if (!statFirst) unit.lockRow(t.stat, 1);
    // Only begin() is timed, since that is where the declared locks are waited for; updates and
    // the commit stay out of the figure.
    const SteadyClock::time_point asked = SteadyClock::now();
    xb::Status s = unit.begin();
    const long waited = long(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - asked).count());
    tally.longestWaitMs = std::max(tally.longestWaitMs, waited);
    if (s) s = t.stat.goTo(1);
    if (s) s = unit.update(t.stat, data::RowChange().add("CNT", 1));
    if (s) s = t.recv.goTo(1);
    if (s) s = unit.update(t.recv, data::RowChange().add("FARE", 1));
    if (s) s = unit.commit();
    // The conditional picks the counter itself, so a unit raises exactly one of the two.
    ++(s ? tally.committed : tally.failed);
    // A pause between units, as an operator makes.
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
  }
  return tally;
}

class UnitOfWorkCrossing : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path(), unitfx::tableOpener());
    ASSERT_TRUE(routes->ready());
  }
  // Declared before the routes built on its path: members are destroyed in reverse order, so the
  // routes go first.
  TempDir dir;
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, UnitOfWorkCrossing, ::testing::ValuesIn(kAllRoutes), routeName);

TEST_P(UnitOfWorkCrossing, OppositeDeclarationOrdersNeitherDeadlockNorLoseAnIncrement) {
  const auto savedTimeout = xb::lockTimeout();
  // Set before the fork, as is the end time, so that both processes work with the same values.
  xb::setLockTimeout(kTimeout);
  const SteadyClock::time_point end = SteadyClock::now() + kRunFor;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const Tally t = crossUnits(dir.path(), *routes, false, end);
    // _exit skips destructors and the test framework's own shutdown, so the child does not tear
    // down the fixture the parent still uses.
    _exit(write(report[1], &t, sizeof t) == ssize_t(sizeof t) ? 0 : 1);
  }
  const Tally mine = crossUnits(dir.path(), *routes, true, end);
  int status = 0;
  waitpid(pid, &status, 0);
  Tally theirs;
  ASSERT_EQ(read(report[0], &theirs, sizeof theirs), ssize_t(sizeof theirs));
  close(report[0]);
  close(report[1]);
  xb::setLockTimeout(savedTimeout);

  EXPECT_EQ(mine.failed, 0);
  EXPECT_EQ(theirs.failed, 0);
  EXPECT_GT(mine.committed, 0);
  EXPECT_GT(theirs.committed, 0);
  const long timeoutMs = long(std::chrono::milliseconds(kTimeout).count());
  EXPECT_LT(std::max(mine.longestWaitMs, theirs.longestWaitMs), timeoutMs);
  const long total = mine.committed + theirs.committed;
  RecordProperty("committed", std::to_string(total));
  RecordProperty("longestWaitMs",
                 std::to_string(std::max(mine.longestWaitMs, theirs.longestWaitMs)));
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  XB_ASSERT_OK(t.stat.goTo(1));
  XB_ASSERT_OK(t.recv.goTo(1));
  // Every committed unit adds 1 to both rows, which start at 5 and 1000: with 300 and 280 units
  // committed they must hold 585 and 1580. A lower value means one process overwrote the other's
  // increment.
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + total);
  EXPECT_EQ(t.recv.getInt("FARE"), 1000 + total);
}

// Four processes, each unit taking one of the three tables whole (a quarter
// of them) or a row of it, in whatever order it declares: waiters in line
// behind whole-table waiters never wait in a circle, and every unit lands.
TEST_P(UnitOfWorkCrossing, FourWritersMixingWholeTablesAndRowsAllLand) {
  constexpr int kWriters = 4;
  const auto savedTimeout = xb::lockTimeout();
  xb::setLockTimeout(kTimeout);
  const SteadyClock::time_point end = SteadyClock::now() + std::chrono::seconds(4);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  std::vector<pid_t> writers;
  for (int id = 0; id < kWriters; ++id) {
    const pid_t pid = fork();
    if (pid == 0) {
      Tally tally;
      std::mt19937 random(unsigned(id) + 11u);
      if (id % 2 == 1) routes->sideWithTheTestProcess();
      unitfx::Tables t;
      if (!t.open(dir.path(), routes.get())) _exit(1);
      xb::Table* tables[] = {&t.stat, &t.trip, &t.recv};
      // Runs parallel to the tables above: fields[i] is the number that is raised in tables[i].
      const char* fields[] = {"CNT", "FARE", "FARE"};
      while (SteadyClock::now() < end) {
        data::UnitOfWork unit(dir.path());
        // 3 to 11 match no table, so those units lock three single rows; 1, for example, takes
        // TRIP whole and a row each of RECV and STAT.
        const int whole = int(random() % 12);  // 0..2: that table whole
        for (int i = 2; i >= 0; --i) {
          if (i == whole) {
            unit.lockTable(*tables[i]);
          } else {
            unit.lockRow(*tables[i], 1);
          }
        }
        xb::Status s = unit.begin();
        // The first failure ends the loop and skips the commit, so the unit counts as failed.
        for (int i = 0; s && i < 3; ++i) {
          s = tables[i]->goTo(1);
          if (s) s = unit.update(*tables[i], data::RowChange().add(fields[i], 1));
        }
        if (s) s = unit.commit();
        ++(s ? tally.committed : tally.failed);
      }
      // A record this small goes into the pipe in one piece, so the four writers' tallies cannot
      // mix.
      _exit(write(report[1], &tally, sizeof tally) == ssize_t(sizeof tally) ? 0 : 1);
    }
    writers.push_back(pid);
  }
  long committed = 0;
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Tally tally;
    // The tally read may be another writer's, as they arrive in order of finishing; only the sum
    // and the absence of failures matter.
    ASSERT_EQ(read(report[0], &tally, sizeof tally), ssize_t(sizeof tally));
    EXPECT_EQ(tally.failed, 0);
    committed += tally.committed;
  }
  close(report[0]);
  close(report[1]);
  xb::setLockTimeout(savedTimeout);
  EXPECT_GT(committed, 0);
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path()));
  XB_ASSERT_OK(t.stat.goTo(1));
  XB_ASSERT_OK(t.trip.goTo(1));
  XB_ASSERT_OK(t.recv.goTo(1));
  // Each unit raises all three rows by 1, so all three must have grown by the same total.
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + committed);
  EXPECT_EQ(t.trip.getInt("FARE"), 9000 + committed);
  EXPECT_EQ(t.recv.getInt("FARE"), 1000 + committed);
}

}  // namespace
