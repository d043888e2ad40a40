// The waiting line of the engine's locks, across processes: a waiter is not
// overtaken by later conflicting arrivals, lets non-conflicting ones pass,
// and a waiter that dies leaves the line; on the folder, through the table
// server and mixed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "ServedFolder.h"
#include "platform/table/Table.h"
#include "platform/table/locks/LockScheme.h"
#include "table/TableFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using xb::StatusCode;
using xb::Table;

constexpr int kRows = 40;

// One lock call of a writer: when it asked and when it was granted, in
// nanoseconds of the machine's monotonic clock (the same in every process).
struct LockCall {
  int64_t asked = 0;
  int64_t granted = 0;
  bool lineSeen = false;  // someone waited in the table's line when it asked
};

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

class LockLine : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    std::vector<tabletest::Trip> trips;
    for (int i = 1; i <= kRows; ++i) trips.push_back({tabletest::tripNumber(i), "", "", "", i, ""});
    tabletest::makeTrips(path, {}, trips);
    xb::setLockTimeout(std::chrono::seconds(10));
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
  }
  void TearDown() override { xb::setLockTimeout(std::chrono::seconds(60)); }

  // True once some process waits in the table's line.
  bool someoneInLine() const {
    const int fd = ::open(path.c_str(), O_RDWR);
    const bool waiting = someoneInLine(fd);
    ::close(fd);
    return waiting;
  }
  static bool someoneInLine(int fd) {
    return xb::locks::heldByOther(fd, xb::locks::kLineBase,
                                  uint64_t(xb::locks::kLineSlots) * xb::locks::kPlaceSpan,
                                  xb::locks::Kind::Exclusive);
  }
  bool waitUntilSomeoneInLine() const {
    for (int i = 0; i < 500 && !someoneInLine(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return someoneInLine();
  }
  // A child process waiting for row `recNo` (0: the whole table); it exits 0
  // when granted.
  pid_t startWaiter(uint32_t recNo) const {
    const pid_t pid = fork();
    if (pid == 0) {
      Table t;
      if (!routes->open(t, path)) _exit(3);
      if (recNo == 0) _exit(t.lockTable() ? 0 : 1);
      _exit(t.goTo(recNo) && t.lock() ? 0 : 1);
    }
    return pid;
  }
  static int exitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  TempDir dir;
  fs::path path;
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, LockLine, ::testing::ValuesIn(kAllRoutes), routeName);

// Three busy writers keep rows locked without a gap: each holds its row 3 ms
// and asks for the next at once. A whole-table lock asked for meanwhile is
// granted before every writer's call that asked once it stood in the line.
// (When it asked is not the measure: through the server its request may
// take many writer calls' time to reach the line on a loaded machine; who
// asks while it waits in line must not pass it.) A fourth process holds a
// row none of them uses for half a second, so the waiter surely stands in
// line while the writers keep asking, however the machine schedules them.
TEST_P(LockLine, AWholeTableWaiterIsNotOvertakenByLaterRowLockers) {
  constexpr int kWriters = 3;
  const int64_t end = nowNs() + 2'500'000'000;
  std::vector<pid_t> writers;
  for (int id = 0; id < kWriters; ++id) {
    const pid_t pid = fork();
    if (pid == 0) {
      Table t;
      if (!routes->open(t, path)) _exit(3);
      const int line = ::open(path.c_str(), O_RDWR);
      std::vector<LockCall> calls;
      for (int i = 0; nowNs() < end; ++i) {
        LockCall call;
        if (!t.goTo(uint32_t(1 + id * 10 + i % 10))) _exit(4);
        call.lineSeen = someoneInLine(line);
        call.asked = nowNs();
        if (!t.lock()) _exit(5);
        call.granted = nowNs();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (!t.unlock()) _exit(6);
        calls.push_back(call);
      }
      std::ofstream out(dir.path() / ("calls" + std::to_string(id)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(calls.data()),
                std::streamsize(calls.size() * sizeof(LockCall)));
      _exit(out ? 0 : 7);
    }
    writers.push_back(pid);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    Table t;
    if (!routes->open(t, path) || !t.goTo(kRows - 5) || !t.lock()) _exit(3);
    if (write(held[1], "h", 1) != 1) _exit(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    _exit(t.unlock() ? 0 : 5);
  }
  close(held[1]);
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1) << "the holder could not lock its row";
  close(held[0]);
  Table whole;
  XB_ASSERT_OK(routes->open(whole, path));
  LockCall mine;
  mine.asked = nowNs();
  xb::Status s = whole.lockTable();
  mine.granted = nowNs();
  XB_EXPECT_OK(s);
  XB_EXPECT_OK(whole.unlock());
  EXPECT_EQ(exitCodeOf(holder), 0) << "holder";
  int overtaken = 0;
  size_t calls = 0, behind = 0;
  for (int id = 0; id < kWriters; ++id) {
    EXPECT_EQ(exitCodeOf(writers[size_t(id)]), 0) << "writer " << id;
    std::ifstream in(dir.path() / ("calls" + std::to_string(id)), std::ios::binary);
    LockCall call;
    while (in.read(reinterpret_cast<char*>(&call), sizeof call)) {
      ++calls;
      if (!call.lineSeen || call.asked < mine.asked) continue;
      ++behind;
      if (call.granted < mine.granted) ++overtaken;
    }
  }
  EXPECT_GT(calls, 100u);  // the writers were busy throughout
  EXPECT_GT(behind, 0u);   // and some asked while the waiter stood in line
  EXPECT_EQ(overtaken, 0);
}

// Waiting for row 5, held elsewhere, holds up nobody who wants row 7; who
// wants the whole table waits behind the row waiter.
TEST_P(LockLine, ANonConflictingArrivalPassesAWaiter) {
  Table holder;
  XB_ASSERT_OK(routes->open(holder, path));
  XB_ASSERT_OK(holder.goTo(5));
  XB_ASSERT_OK(holder.lock());
  const pid_t waiter = startWaiter(5);
  ASSERT_TRUE(waitUntilSomeoneInLine());
  // Here the waiter's route is the one measured: the arrivals wait on the
  // folder, where a short wait is this process's own.
  xb::setLockTimeout(std::chrono::milliseconds(300));
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(other.goTo(7));
  XB_EXPECT_OK(other.lock());
  XB_EXPECT_OK(other.unlock());
  EXPECT_EQ(other.lockTable().code(), StatusCode::LockBusy);
  XB_ASSERT_OK(holder.unlock());
  EXPECT_EQ(exitCodeOf(waiter), 0);
}

// A waiter killed in line holds up nobody behind it.
TEST_P(LockLine, AWaiterThatDiesLeavesTheLine) {
  Table holder;
  XB_ASSERT_OK(routes->open(holder, path));
  XB_ASSERT_OK(holder.lockTable());
  const pid_t dying = startWaiter(0);
  ASSERT_TRUE(waitUntilSomeoneInLine());
  const pid_t next = startWaiter(3);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // in line behind
  kill(dying, SIGKILL);
  EXPECT_EQ(exitCodeOf(dying), 128 + SIGKILL);
  XB_ASSERT_OK(holder.unlock());
  EXPECT_EQ(exitCodeOf(next), 0);
  EXPECT_FALSE(someoneInLine());
}

}  // namespace
