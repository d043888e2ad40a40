// The maintenance bracket gives back exactly the ports it took.
#include "shell/MaintenanceBracket.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeCallerIdLink.h"

// Runs MaintenanceBracket around small lambdas that play the maintenance window, with a fake link
// recording what happens before, during and after. The recorded order is the main evidence: ports
// go off, tables close, the window runs, tables reopen and the same ports come back. Further cases
// cover the after step, a window that throws, null links and extra table holders.
TEST(MaintenanceBracket, ReconnectsExactlyThePortsThatWereConnected) {
  FakeCallerIdLink link;
  link.portConnected = {true, false, true, false};
  std::array<bool, 4> duringWindow{};
  bool tablesClosedDuringWindow = false;
  // One fake fills both arguments, so port and table calls land in a single list and their
  // relative order can be compared.
  MaintenanceBracket bracket(&link, &link);
  int result = bracket.run([&] {
    duringWindow = link.portConnected;
    // Read inside the window, because the calls made on the way out change the last entry.
    tablesClosedDuringWindow = link.calls.back() == "close tables";
    return 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(duringWindow, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_TRUE(tablesClosedDuringWindow);
  EXPECT_EQ(link.portConnected, (std::array<bool, 4>{true, false, true, false}));
  // Ports 2 and 4 were off at the start, so they appear on neither side.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"disconnect 1", "disconnect 3", "close tables",
                                                   "open tables", "connect 1", "connect 3"}));
}

TEST(MaintenanceBracket, RunsTheAfterStepBeforeTheTablesReopen) {
  FakeCallerIdLink link;
  link.portConnected = {false, true, false, false};
  MaintenanceBracket bracket(&link, &link);
  std::vector<std::string> seenAtAfterStep;
  bracket.run([] { return 1; }, [&](int result) {
    EXPECT_EQ(result, 1);
    seenAtAfterStep = link.calls;
  });
  // The copy ends at the closing of the tables: "open tables" and "connect 2" must not be there
  // yet.
  EXPECT_EQ(seenAtAfterStep, (std::vector<std::string>{"disconnect 2", "close tables"}));
}

TEST(MaintenanceBracket, GivesThePortsBackWhenTheWindowFails) {
  FakeCallerIdLink link;
  link.portConnected = {false, false, false, true};
  MaintenanceBracket bracket(&link, &link);
  // The return type is spelled out because a lambda that only throws would otherwise deduce void,
  // not int.
  EXPECT_THROW(bracket.run([]() -> int { throw std::runtime_error("window failed"); }),
               std::runtime_error);
  EXPECT_TRUE(link.portConnected[3]);
  // Index 3 is port 4, and its reconnection comes last, after any reopening of the tables.
  EXPECT_EQ(link.calls.back(), "connect 4");
}

TEST(MaintenanceBracket, WithoutCallerIdOnlyRunsTheWindow) {
  MaintenanceBracket bracket(nullptr, nullptr);
  EXPECT_EQ(bracket.run([] { return 2; }), 2);
}

namespace {

struct FakeHolder : TableHolder {
  // Borrowed, not owned: the list must outlive the holder.
  std::vector<std::string>* calls;
  explicit FakeHolder(std::vector<std::string>* c) : calls(c) {}
  void releaseTables() override { calls->push_back("release window tables"); }
  void reopenTables() override { calls->push_back("reopen window tables"); }
};

}  // namespace

TEST(MaintenanceBracket, LongLivedWindowsLetGoOfTheirTablesForTheWindowEvenWhenItFails) {
  FakeCallerIdLink link;
  link.portConnected = {true, false, false, false};
  // Writing into the link's own list makes the holder's steps comparable with the port and table
  // calls.
  FakeHolder holder(&link.calls);
  MaintenanceBracket bracket(&link, &link);
  bracket.setHolders({&holder});
  std::vector<std::string> seenByWindow;
  EXPECT_THROW(bracket.run([&]() -> int {
    seenByWindow = link.calls;
    throw std::runtime_error("window failed");
  }),
               std::runtime_error);
  EXPECT_EQ(seenByWindow.front(), "release window tables");
  // Release comes before "disconnect 1" and reopening after "connect 1", so the holder's steps
  // enclose the link's, even when the window throws.
  EXPECT_EQ(link.calls.back(), "reopen window tables");
}
