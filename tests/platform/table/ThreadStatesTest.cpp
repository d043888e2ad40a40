// Cursors on different threads (a table server's connections) keep their
// own table states and meet as cursors of two processes do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "TableFixture.h"

namespace threadstatestest {

using tabletest::tripNumber;

// Checks that cursors on two threads of one process shut each other out by row locks and see each
// other's commits, and that a table still open in a static object survives process exit. Both
// tests use a new table of five trips with a tag on NO.
class ThreadStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<tabletest::Trip> trips;
    for (int i = 1; i <= 5; ++i) trips.push_back({tripNumber(i), "d", "t", "D", i, ""});
    tabletest::makeTrips(dir / "T.DBF", {{"NO", "NO", "", false, false}}, trips);
  }
  TempDir dir;
};

TEST_F(ThreadStatesTest, CursorsOnTwoThreadsSeeEachOthersCommitsAndLocks) {
  xb::Table here;
  XB_ASSERT_OK(here.open(dir / "T.DBF"));
  XB_ASSERT_OK(here.goTo(2));
  XB_ASSERT_OK(here.lock());
  std::thread([&] {
    xb::Table there;
    XB_ASSERT_OK(there.open(dir / "T.DBF"));
    XB_ASSERT_OK(there.goTo(2));
    const auto old = xb::lockTimeout();
    xb::setLockTimeout(std::chrono::milliseconds(50));
    EXPECT_EQ(there.lock().code(), xb::StatusCode::LockBusy);
    xb::setLockTimeout(old);
    // The lock on row 2 is still held by the other thread; it does not block an append.
    XB_ASSERT_OK(there.appendBlank());
    XB_ASSERT_OK(there.setString("NO", tripNumber(9)));
    XB_ASSERT_OK(there.commit());
    XB_ASSERT_OK(there.unlock());
  }).join();
  here.setOrder("NO");
  XB_ASSERT_OK(here.seek(tripNumber(9)));
  EXPECT_TRUE(here.found());
  // Five trips plus the appended one.
  EXPECT_EQ(here.recNo(), 6u);
}

TEST_F(ThreadStatesTest, ATableAStaticObjectClosesAtExitEndsCleanly) {
  const std::filesystem::path path = dir / "T.DBF";
  // Run in a child, because std::exit() would end the test program itself.
  const int code = inChild([&] {
    static xb::Table kept;
    if (!kept.open(path)) return 2;
    std::exit(0);  // runs the thread's and the static objects' destructors
    return 3;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace threadstatestest
