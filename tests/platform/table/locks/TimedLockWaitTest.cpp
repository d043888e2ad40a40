// Long lock waits are told to the thread's watcher until they end (also
// waits on the table server), and the time-out and its message stay as they
// were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ServedFolder.h"
#include "platform/table/Table.h"
#include "platform/table/locks/LockWaitWatch.h"
#include "table/TableFixture.h"

namespace {

using std::chrono::milliseconds;

struct Recorder : xb::LockWaitWatcher {
  void stillWaiting(milliseconds waited) override { told.push_back(waited); }
  void waitEnded() override { ++ended; }
  std::vector<milliseconds> told;
  int ended = 0;
};

class LockWaitWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    tabletest::makeTrips(path, {}, {{tabletest::tripNumber(1), "", "", "", 1, ""}});
    XB_ASSERT_OK(waiter.open(path));
    XB_ASSERT_OK(waiter.goTo(1));
    replaced = xb::watchLockWaits(&recorder);
  }
  void TearDown() override {
    xb::watchLockWaits(replaced);
    xb::setLockTimeout(std::chrono::seconds(60));
  }

  TempDir dir;
  std::filesystem::path path;
  xb::Table waiter;
  Recorder recorder;
  xb::LockWaitWatcher* replaced = nullptr;
};

TEST_F(LockWaitWatch, AWaitThatTimesOutIsToldUntilItEnds) {
  xb::Table holder;
  XB_ASSERT_OK(holder.open(path));
  XB_ASSERT_OK(holder.goTo(1));
  XB_ASSERT_OK(holder.lock());
  xb::setLockTimeout(milliseconds(450));
  const xb::Status busy = waiter.lock();
  EXPECT_EQ(busy.code(), xb::StatusCode::LockBusy);
  EXPECT_EQ(busy.message(), QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 "
                                           "시도하십시오. (TRIP.DBF)"));
  ASSERT_GE(recorder.told.size(), 3u);
  for (size_t i = 1; i < recorder.told.size(); ++i)
    EXPECT_GT(recorder.told[i], recorder.told[i - 1]);
  EXPECT_GE(recorder.told.back(), milliseconds(300));
  EXPECT_EQ(recorder.ended, 1);

  // A lock granted at once is nothing to tell.
  XB_ASSERT_OK(holder.unlock());
  const size_t toldBefore = recorder.told.size();
  XB_EXPECT_OK(waiter.lock());
  EXPECT_EQ(recorder.told.size(), toldBefore);
  EXPECT_EQ(recorder.ended, 1);
}

// The waiter and the other PC on each route: a wait on the server is told
// as one on the folder.
class LockWaitWatchAcrossProcesses : public LockWaitWatch,
                                     public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    LockWaitWatch::SetUp();
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
    XB_ASSERT_OK(routes->open(waiter, path));
    XB_ASSERT_OK(waiter.goTo(1));
  }
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, LockWaitWatchAcrossProcesses, ::testing::ValuesIn(kAllRoutes),
                         routeName);

// Another PC lets go after a while: the wait is told, then ends granted.
TEST_P(LockWaitWatchAcrossProcesses, AWaitGrantedLateIsToldAndEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    xb::Table holder;
    const bool held = routes->open(holder, path) && holder.goTo(1) && holder.lock();
    (void)!write(ready[1], held ? "l" : "n", 1);
    std::this_thread::sleep_for(milliseconds(400));
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'l');
  XB_EXPECT_OK(waiter.lock());
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_GE(recorder.told.size(), 1u);
  EXPECT_EQ(recorder.ended, 1);
}

}  // namespace
