// A lock taken through the table server waits as long as the client would
// wait on the folder, not as long as the server process's own setting.
#include <gtest/gtest.h>

#include <chrono>

#include "ServerProcess.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/served/ServerLink.h"
#include "table/TableFixture.h"

namespace servedlockwaittest {

using std::chrono::milliseconds;

constexpr char kTrips[] = "TRIPS.DBF";

class ServedLockWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { oldTimeout_ = xb::lockTimeout(); }
  void TearDown() override { xb::setLockTimeout(oldTimeout_); }

  milliseconds oldTimeout_{};
};

// How long a served lock() of a row another cursor holds takes to fail.
milliseconds busyLockTime(xb::Table& served) {
  const auto started = std::chrono::steady_clock::now();
  const xb::Status s = served.lock();
  const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy) << s.message().toStdString();
  return took;
}

TEST_F(ServedLockWaitTest, AServedLockWaitsTheClientsTimeOutNotTheServers) {
  TempDir dir;
  tabletest::makeTrips(dir / kTrips, {},
                       {{tabletest::tripNumber(1), "2026-12-13", "09:00", "D1", 1000, ""},
                        {tabletest::tripNumber(2), "2026-12-13", "09:10", "D2", 2000, ""}});
  // The server process keeps the minute it starts with.
  xb::setLockTimeout(milliseconds(60000));
  ServerProcess server(dir.path());
  ASSERT_NE(server.port(), 0);
  std::shared_ptr<xb::ServerLink> link;
  XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", server.port(), "SYSDBA", kTestServerPassword,
                                       std::chrono::seconds(5), &link));

  xb::Table holder, served;
  XB_ASSERT_OK(holder.open(dir / kTrips));
  XB_ASSERT_OK(served.openServed(link, dir / kTrips));
  XB_ASSERT_OK(holder.goTo(2));
  XB_ASSERT_OK(holder.lock());
  XB_ASSERT_OK(served.goTo(2));

  // Each change of the client's wait reaches the server before the next lock.
  for (const milliseconds wait : {milliseconds(300), milliseconds(900)}) {
    SCOPED_TRACE(wait.count());
    xb::setLockTimeout(wait);
    const milliseconds took = busyLockTime(served);
    EXPECT_GE(took, wait - milliseconds(50));
    EXPECT_LT(took, wait + milliseconds(4000));
  }
  // The link stays usable, and the row is the served cursor's once free.
  XB_ASSERT_OK(holder.unlock());
  XB_EXPECT_OK(served.lock());
}

}  // namespace servedlockwaittest
