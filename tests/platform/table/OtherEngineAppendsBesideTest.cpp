// The office's other xBase engine and this one appending to one table at
// the same time: hbnsx (that engine, under its own locks) appends its rows
// while this engine appends its own, on the folder and through the table
// server. Every row of both is there once, and that engine finds every key
// of every tag right.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "OtherEngineTool.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TableFixture.h"
#include "TempDir.h"

namespace otherengine {

namespace fs = std::filesystem;

// Each of that engine's appends flushes the table to disk: a few hundred
// take seconds.
constexpr int kTheirs = 300;

// "OUR" and a number: no row the other engine fills looks like it.
std::string ourNumber(int i) {
  char b[11];
  std::snprintf(b, sizeof b, "OUR%07d", i);
  return b;
}

class OtherEngineAppendsBeside : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    if (const std::string missing = hbnsxMissing(); !missing.empty()) GTEST_SKIP() << missing;
    path = dir / "TRIP.DBF";
    tabletest::makeTrips(path,
                         {{"NO", "NO", "", false, false}, {"DAYDRV", "DAY+DRV", "", false, false}},
                         {{"         1", "2024.03.01", "09:00", "KIM", 10, ""},
                          {"         2", "2024.03.01", "09:30", "LEE", 20, ""}});
    xb::setLockTimeout(std::chrono::seconds(30));
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
  }
  void TearDown() override { xb::setLockTimeout(std::chrono::seconds(60)); }

  TempDir dir;
  fs::path path;
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, OtherEngineAppendsBeside,
                         ::testing::Values(Route::Local, Route::Served), routeName);

// Ours go on for as long as theirs do, so that each of theirs meets ours.
TEST_P(OtherEngineAppendsBeside, NoRowIsLostAndEveryKeyIsRight) {
  xb::Table t;
  XB_ASSERT_OK(routes->open(t, path));
  HbnsxRun other(path, "append", kTheirs, dir / "append.log");
  ASSERT_TRUE(other.started());
  int ours = 0;
  while (other.running()) {
    ++ours;
    // Keys of their own on every tag: the check seeks each row's key.
    XB_ASSERT_OK(tryAddRow(t, {{"NO", ourNumber(ours)},
                               {"DAY", "2024.05.05"},
                               {"DRV", ourNumber(ours)},
                               {"FARE", int64_t(ours)}}));
  }
  const std::string appended = other.finish();
  EXPECT_NE(appended.find("OK appended=" + std::to_string(kTheirs)), std::string::npos) << appended;
  t.close();

  const uint32_t rows = uint32_t(2 + kTheirs + ours);
  const Answer check = runHbnsx(path);
  EXPECT_TRUE(check.ok) << check.text;
  EXPECT_NE(check.text.find("rows=" + std::to_string(rows)), std::string::npos) << check.text;
  // Each of ours once, with its fare; theirs are the rest.
  xb::Table read;
  XB_ASSERT_OK(read.open(path));
  ASSERT_EQ(read.recCount(), rows);
  std::map<std::string, int64_t> found;
  for (uint32_t r = 1; r <= read.recCount(); ++r) {
    XB_ASSERT_OK(read.goTo(r));
    const std::string no = read.getString("NO");
    if (no.rfind("OUR", 0) == 0) {
      EXPECT_TRUE(found.emplace(no, read.getInt("FARE")).second) << no;
    }
  }
  ASSERT_EQ(found.size(), size_t(ours));
  for (int i = 1; i <= ours; ++i) EXPECT_EQ(found[ourNumber(i)], i) << i;
}

}  // namespace otherengine
