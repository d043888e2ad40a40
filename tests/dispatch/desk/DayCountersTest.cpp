// The day counters: rebuilt from receptions and closed trips, and moved by
// each state change.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "../../support/ChildProcess.h"
#include "ReceptionFixture.h"
#include "dispatch/desk/DayCounters.h"

using DayCountersTest = ReceptionFixture;

namespace {

// Checks that a date's counter row agrees with the receptions and closed trips it stands for. A
// row is built by counting when the date is first read, then moved in small steps inside a unit of
// work: the row is declared, the unit begins and takes its locks, the step is applied and the unit
// commits. A recount sets the old row aside and adds a new one, so the later tests check that
// steps from other processes find the live row.
void addReception(xb::Table& drd, const char* date, const char* driver, const char* cancel) {
  addRow(drd, {{"DRD04", std::string(date)},
               {"DRD10", cp(driver)},
               {"DRD20", std::string(cancel)},
               {"DRD30", std::string("1")}});
}

}  // namespace

// A cancel mark outweighs a driver. Waiting is the two receptions without a driver; driving is one
// reception plus one closed trip; cancelled is one reception with a driver plus one closed trip.
// The other day's reception is left out, giving 6.
TEST_F(DayCountersTest, ANewDayIsBuiltFromItsReceptionsAndClosedTrips) {
  addReception(t.drd, kDate, "", " ");
  addReception(t.drd, kDate, "", " ");
  addReception(t.drd, kDate, "김기사", " ");
  addReception(t.drd, kDate, "김기사", "Y");
  addReception(t.drd, "2026.12.09", "", " ");  // another day
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH10", cp("박기사")}});
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH20", std::string("Y")}});

  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.waiting, 2);
  EXPECT_EQ(c.driving, 2);
  EXPECT_EQ(c.cancelled, 2);
  EXPECT_EQ(c.total(), 6);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{2, 2, 2}));
  // Read again: the row is used, not built twice.
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(t.drl.recCount(), 1u);
}

// The cases run in order on one row, each starting from the counts the previous one left: {5, 5,
// 0} becomes {6, 5, 0}, then {6, 6, 0}, and so on. They cannot be reordered without working out
// the expected values again.
TEST_F(DayCountersTest, EachStateChangeMovesItsCounts) {
  addRow(t.drl, {{"DRL01", std::string(kDate)}, {"DRL02", int64_t(5)}, {"DRL03", int64_t(5)}});
  const struct {
    const char* what;
    CounterStep step;
    std::array<int64_t, 3> after;
  } cases[] = {{"new waiting", newReceptionStep(false), {6, 5, 0}},
               {"new driving", newReceptionStep(true), {6, 6, 0}},
               {"assign", assignStep(), {5, 7, 0}},
               {"cancel waiting", cancelStep(false, false), {4, 7, 1}},
               {"cancel driving", cancelStep(true, false), {4, 6, 2}},
               {"restore", cancelStep(false, true), {5, 6, 1}}};
  for (const auto& c : cases) {
    data::UnitOfWork unit(dir.path());
    // The row added above is the table's first, so its record number is 1.
    DayRowLock day{kDate, 1};
    declareDayRow(unit, t.drl, day);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(applyCounterStep(unit, t.drl, day, c.step));
    XB_ASSERT_OK(unit.commit());
    EXPECT_EQ(counters(), c.after) << c.what;
  }
}

// The step succeeds without adding a row. A row made here would hold just this one step, and since
// an existing row is used as it stands, the date's earlier receptions would stay uncounted.
TEST_F(DayCountersTest, ADateWithoutARowIsLeftForTheDisplay) {
  data::UnitOfWork unit(dir.path());
  DayRowLock day{kDate};
  declareDayRow(unit, t.drl, day);
  XB_ASSERT_OK(unit.begin());
  XB_ASSERT_OK(applyCounterStep(unit, t.drl, day, newReceptionStep(false)));
  XB_ASSERT_OK(unit.commit());
  EXPECT_EQ(t.drl.recCount(), 0u);
}

TEST_F(DayCountersTest, NegativeWaitingAndTheRecountSetTheOldRowAside) {
  addReception(t.drd, kDate, "", " ");
  // A waiting count of -1 cannot be true, so reading rebuilds the date from its one reception and
  // the 9 driving goes too.
  addRow(t.drl, {{"DRL01", std::string(kDate)}, {"DRL02", int64_t(-1)}, {"DRL03", int64_t(9)}});
  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.waiting, 1);
  EXPECT_EQ(c.driving, 0);
  ASSERT_TRUE(t.drl.goTo(1).isOk());
  // The old row stays in the table under an impossible date, where a search for the real date no
  // longer finds it.
  EXPECT_EQ(t.drl.getTrimmed("DRL01"), "9999.99.99");

  addReception(t.drd, kDate, "김기사", " ");
  XB_ASSERT_OK(recountDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.driving, 1);
  // Two rows set aside plus the live one: the recount replaces the row even though its counts were
  // not negative.
  EXPECT_EQ(t.drl.recCount(), 3u);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 1, 0}));
}

// Another PC's recount between the look at the date's row and the unit's
// locks sets that row aside and makes a new one: that try writes nothing,
// and the next declares and moves the new row, still without the whole
// table.
TEST_F(DayCountersTest, AStepAfterAnotherPcsRecountMovesTheNewRow) {
  addReception(t.drd, kDate, "", " ");
  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  // Added without a counter step, so row 1 still says 1 waiting, while the recount below will find
  // 2.
  addReception(t.drd, kDate, "", " ");
  std::vector<DayRowLock> tries;
  XB_ASSERT_OK(runWithDayRow(t.drl, kDate, [&](DayRowLock& day) {
    tries.push_back(day);
    if (tries.size() == 1) {
      // The recount runs in a child process with its own open tables, as another PC would have,
      // after this try has looked up record 1 but before its unit takes the locks.
      const int recounted = inChild([&] {
        ReceptionTables pc;
        DayCounts d;
        return pc.open(dir.path()) && recountDayCounters(pc.drl, pc.drd, pc.drh, kDate, &d) ? 0 : 1;
      });
      if (recounted != 0) return xb::Status::error(xb::StatusCode::IoError, "recount");
    }
    data::UnitOfWork unit(dir.path());
    declareDayRow(unit, t.drl, day);
    // Failures are handed back to runWithDayRow, which needs them to decide on another try with a
    // fresh look at the row.
    if (xb::Status s = unit.begin(); !s) return s;
    if (xb::Status s = applyCounterStep(unit, t.drl, day, newReceptionStep(false)); !s) return s;
    return unit.commit();
  }));
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_EQ(tries[0].recNo, 1u);
  EXPECT_EQ(tries[1].recNo, 2u);
  EXPECT_FALSE(tries[1].wholeTables);
  EXPECT_EQ(t.drl.recCount(), 2u);
  // The recount found 2 waiting and the second try added 1. No third reception was saved; the step
  // alone is under test.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{3, 0, 0}));
}

// One PC recounts again and again while others save receptions: every
// save goes through, and the live row counts every reception.
TEST_F(DayCountersTest, SavesBesideARepeatedRecountAllGoThrough) {
  constexpr int kPcs = 3;
  constexpr int kEach = 30;
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  const pid_t recounter = fork();
  if (recounter == 0) {
    // The child drops its copy of the write end; while it held one, its own read could not report
    // the end of the pipe.
    close(stop[1]);
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    ReceptionTables pc;
    if (!pc.open(dir.path())) _exit(1);
    char byte = 0;
    // With the pipe open and empty, the non-blocking read returns -1 and the recounts go on. Once
    // the last write end is closed it returns 0 and the loop ends.
    while (read(stop[0], &byte, 1) < 0) {
      DayCounts d;
      if (!recountDayCounters(pc.drl, pc.drd, pc.drh, kDate, &d)) _exit(2);
      usleep(2000);
    }
    // _exit leaves without running the test fixture's clean-up, which belongs to the parent.
    _exit(0);
  }
  close(stop[0]);
  std::vector<pid_t> savers;
  for (int pcNo = 0; pcNo < kPcs; ++pcNo) {
    const pid_t pid = fork();
    if (pid == 0) {
      ReceptionTables pc;
      if (!pc.open(dir.path())) _exit(1);
      ReceptionSettings settings;
      // Without automatic driving the new receptions count as waiting, which the final check
      // expects.
      settings.autoDrive = false;
      for (int i = 0; i < kEach; ++i) {
        std::string number;
        const xb::Status s =
            saveNewReception(pc, settings, kDate, entry(), {customerNo(), "", 300, false}, &number);
        if (!s) {
          // A failed expectation in a child would not reach the parent's results, so the reason
          // goes to stderr and the exit code carries the failure.
          std::fprintf(stderr, "save %d failed: %s\n", i, s.message().toUtf8().constData());
          _exit(2);
        }
      }
      _exit(0);
    }
    savers.push_back(pid);
  }
  for (pid_t pid : savers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Closed after the savers have ended, so recounts keep running beside the saves until the last
  // one is through.
  close(stop[1]);
  int status = 0;
  waitpid(recounter, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Three savers with 30 receptions each make 90 waiting; a step lost to a row set aside would
  // show as fewer.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{kPcs * kEach, 0, 0}));
}
