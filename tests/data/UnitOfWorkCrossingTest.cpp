// Two processes running units over the same rows, declared in opposite
// orders: the unit's one lock order keeps them from waiting on each other
// in a circle, and no increment is lost.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempDir.h"
#include "UnitFixture.h"
#include "data/UnitOfWork.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kRunFor = std::chrono::seconds(20);
constexpr auto kTimeout = std::chrono::seconds(10);

struct Tally {
  long committed = 0;
  long failed = 0;
  long longestWaitMs = 0;
};

// Units until the end time, each adding 1 to STAT row 1 and RECV row 1.
Tally crossUnits(const std::filesystem::path& folder, bool statFirst, SteadyClock::time_point end) {
  Tally tally;
  std::mt19937 random(statFirst ? 1 : 2);
  std::uniform_int_distribution<int> pause(5000, 25000);
  unitfx::Tables t;
  if (!t.open(folder)) return {0, 1, 0};
  while (SteadyClock::now() < end) {
    data::UnitOfWork unit(folder);
    if (statFirst) unit.lockRow(t.stat, 1);
    unit.lockRow(t.recv, 1);
    if (!statFirst) unit.lockRow(t.stat, 1);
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
    ++(s ? tally.committed : tally.failed);
    // The engine's lock waits poll: a writer taking the rows again the
    // moment it let them go, without end, can starve the other for seconds
    // (no office PC works that way). A pause between units, as an operator
    // makes, gives the waiter its turn.
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
  }
  return tally;
}

TEST(UnitOfWorkCrossing, OppositeDeclarationOrdersNeitherDeadlockNorLoseAnIncrement) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  const auto savedTimeout = xb::lockTimeout();
  xb::setLockTimeout(kTimeout);
  const SteadyClock::time_point end = SteadyClock::now() + kRunFor;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const Tally t = crossUnits(dir.path(), false, end);
    _exit(write(report[1], &t, sizeof t) == ssize_t(sizeof t) ? 0 : 1);
  }
  const Tally mine = crossUnits(dir.path(), true, end);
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
  EXPECT_EQ(t.stat.getInt("CNT"), 5 + total);
  EXPECT_EQ(t.recv.getInt("FARE"), 1000 + total);
}

}  // namespace
