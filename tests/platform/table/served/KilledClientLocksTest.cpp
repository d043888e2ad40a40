// A client of the table server killed while it holds a row lock and a table
// lock: its connection drops with it, and the locks are free at once for
// the next client, through the server or on the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "ServedFolder.h"
#include "table/TableFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using xb::Table;

class KilledClient : public ::testing::Test {
 protected:
  void SetUp() override {
    trips = dir.path() / "TRIP.DBF";
    drivers = dir.path() / "DRV.DBF";
    for (const fs::path& path : {trips, drivers}) {
      tabletest::makeTrips(path, {},
                           {{tabletest::tripNumber(1), "", "", "", 1, ""},
                            {tabletest::tripNumber(2), "", "", "", 2, ""}});
    }
    routes = std::make_unique<TableRoutes>(Route::Served, dir.path());
    ASSERT_TRUE(routes->ready());
  }
  void TearDown() override { xb::setLockTimeout(std::chrono::seconds(60)); }

  // A child process that takes, through the server, row 2 of TRIP.DBF and
  // the whole of DRV.DBF, tells so, and holds them until it is killed.
  pid_t startHolder() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      Table row, whole;
      const bool held = routes->open(row, trips) && row.goTo(2) && row.lock() &&
                        routes->open(whole, drivers) && whole.lockTable();
      (void)!write(ready[1], held ? "l" : "n", 1);
      for (;;) ::pause();
    }
    close(ready[1]);
    char c = 0;
    const bool held = read(ready[0], &c, 1) == 1 && c == 'l';
    close(ready[0]);
    if (!held && pid > 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return pid;
  }

  TempDir dir;
  fs::path trips, drivers;
  std::unique_ptr<TableRoutes> routes;
};

TEST_F(KilledClient, ItsRowAndTableLocksGoToTheNextClientWithinASecond) {
  struct Case {
    const char* what;
    bool served;   // the next client's route
    bool rowLock;  // row 2 of TRIP.DBF, else the whole of DRV.DBF
  } cases[] = {
      {"a served client takes the row", true, true},
      {"a served client takes the table", true, false},
      {"a client on the folder takes the row", false, true},
      {"a client on the folder takes the table", false, false},
  };
  std::shared_ptr<xb::ServerLink> link;
  XB_ASSERT_OK(routes->link(&link));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table next;
    const fs::path& path = c.rowLock ? trips : drivers;
    XB_ASSERT_OK(c.served ? next.openServed(link, path) : next.open(path));
    if (c.rowLock) {
      XB_ASSERT_OK(next.goTo(2));
    }
    auto take = [&] { return c.rowLock ? next.lock() : next.lockTable(); };

    const pid_t holder = startHolder();
    ASSERT_GT(holder, 0);
    {
      Table probe;  // on the folder, where the wait is this process's own
      XB_ASSERT_OK(probe.open(path));
      xb::setLockTimeout(std::chrono::milliseconds(0));
      if (c.rowLock) {
        XB_ASSERT_OK(probe.goTo(2));
      }
      EXPECT_EQ((c.rowLock ? probe.lock() : probe.lockTable()).code(), xb::StatusCode::LockBusy);
    }

    xb::setLockTimeout(std::chrono::seconds(10));
    ::kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    const Clock::time_point killed = Clock::now();
    XB_EXPECT_OK(take());
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(1));
    XB_EXPECT_OK(next.unlock());
  }
}

}  // namespace
