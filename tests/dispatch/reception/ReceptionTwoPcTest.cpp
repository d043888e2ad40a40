// Two PCs (two processes on one data folder) taking receptions at once:
// numbers, day counters and points stay exact.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ReceptionFixture.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionNumbers.h"

namespace {

// Runs `body` in `n` child processes at once; true when all exit with 0.
template <typename F>
bool inChildren(int n, F body) {
  std::vector<pid_t> pids;
  for (int i = 0; i < n; ++i) {
    pid_t pid = fork();
    if (pid == 0) _exit(body(i));
    pids.push_back(pid);
  }
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

using ReceptionTwoPcTest = ReceptionFixture;

}  // namespace

TEST_F(ReceptionTwoPcTest, TwoHundredReceptionsEachGetFourHundredNumbersAndCounts) {
  const int kEach = 200;
  const bool ok = inChildren(2, [&](int) {
    ReceptionTables pc;
    if (!pc.open(dir.path())) return 1;
    DayCounts c;
    if (!readDayCounters(pc.drl, pc.drd, pc.drh, kDate, &c)) return 2;
    ReceptionSettings s;
    s.autoDrive = false;
    for (int i = 0; i < kEach; ++i) {
      ReceptionEntry e = entry();
      e.points = 301;  // one point more than the panel loaded, every time
      std::string number;
      if (!proposeReceptionNumber(pc, kDate, false, &e.number)) return 3;
      if (!saveNewReception(pc, s, kDate, e, {customerNo(), "", 300, false}, &number)) return 4;
    }
    return 0;
  });
  ASSERT_TRUE(ok);

  std::set<std::string> numbers;
  for (uint32_t r = 1; r <= t.drd.recCount(); ++r) numbers.insert(drd(r, "DRD30"));
  EXPECT_EQ(t.drd.recCount(), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(t.drl.recCount(), 1u);  // both started the day; one row
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{2 * kEach, 0, 0}));
  EXPECT_EQ(points(), 300 + 2 * kEach);
}
