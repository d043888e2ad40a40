// Several processes appending and changing one table's rows at once, on
// each route: every few steps a writer takes the table lock and checks
// every tag it sees against the rows it reads then; at the end a fresh open
// shows every tag equal to the reference of the rows in the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TempDir.h"

namespace indexprocs {

constexpr int kWriters = 4;
constexpr int kAppendsEach = 100;
constexpr int kOtherWritesEach = 150;
constexpr int kCheckEvery = 40;
constexpr int kFirstRows = 80;

// Every tag against the rows read under the table lock; empty when equal.
std::string checkLocked(xb::Table& t, std::mt19937& gen) {
  xb::Status s = t.lockTable();
  std::vector<indexref::Row> rows;
  if (s) s = indexref::readRows(t, &rows);
  const std::string error = s ? indexref::compareAllTags(t, rows, gen, {4, 1, false})
                              : "lock and read: " + s.message().toStdString();
  xb::Status u = t.unlock();
  return error.empty() && !u ? "unlock: " + u.message().toStdString() : error;
}

// One writer's life: its appends and other writes in a random order, with
// checks under the table lock. Answers the child's exit code.
int writer(TableRoutes& routes, const std::filesystem::path& path, unsigned seed) {
  std::mt19937 gen(seed);
  xb::Table t;
  xb::Status s = routes.open(t, path);
  std::vector<bool> appends(kAppendsEach, true);
  appends.resize(kAppendsEach + kOtherWritesEach, false);
  std::shuffle(appends.begin(), appends.end(), gen);
  for (size_t i = 0; s && i < appends.size(); ++i) {
    // Another writer's batch appends count for it; this one's only its own.
    s = appends[i] ? indexref::appendRandomRow(t, gen) : indexref::writeAtRandom(t, gen);
    if (s && i % kCheckEvery == kCheckEvery - 1) {
      const std::string error = checkLocked(t, gen);
      if (!error.empty()) {
        std::fprintf(stderr, "writer %u, step %zu: %s\n", seed, i + 1, error.c_str());
        return 3;
      }
    }
  }
  if (!s) std::fprintf(stderr, "writer %u: %s\n", seed, s.message().toStdString().c_str());
  return s ? 0 : 2;
}

class IndexBetweenProcesses : public ::testing::TestWithParam<Route> {
 protected:
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Routes, IndexBetweenProcesses, ::testing::ValuesIn(kAllRoutes),
                         routeName);

TEST_P(IndexBetweenProcesses, EveryTagFollowsWritersInSeveralProcesses) {
  const std::filesystem::path path = dir.path() / "SHARED.DBF";
  XB_ASSERT_OK(indexref::createTagged(path));
  std::mt19937 gen(11);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(path));
    for (int i = 0; i < kFirstRows; ++i) XB_ASSERT_OK(indexref::appendRandomRow(t, gen));
  }
  TableRoutes routes(GetParam(), dir.path());
  ASSERT_TRUE(routes.ready());

  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      // On the mixed route half the writers take the test process's side.
      if (w % 2 == 0) routes.sideWithTheTestProcess();
      _exit(writer(routes, path, 100 + unsigned(w)));
    }
    ASSERT_GT(pid, 0);
    pids.push_back(pid);
  }
  for (size_t w = 0; w < pids.size(); ++w) {
    int status = 0;
    waitpid(pids[w], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "writer " << 100 + w << " ended with " << status;
  }

  xb::Table t;
  XB_ASSERT_OK(routes.open(t, path));
  std::vector<indexref::Row> rows;
  XB_ASSERT_OK(indexref::readRows(t, &rows));
  EXPECT_GE(rows.size(), size_t(kFirstRows + kWriters * kAppendsEach));
  EXPECT_EQ(indexref::compareAllTags(t, rows, gen, {40, 6, false}), "");
}

// A PC opening the table while another appends reads the index as one
// writer left it: never half a change (a torn header, or a table count the
// index's note does not name yet), which would be taken for damage and
// rebuilt, or refused.
TEST(IndexOpenedBesideAWriter, EveryOpenFindsTheIndexWhole) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "SHARED.DBF";
  XB_ASSERT_OK(indexref::createTagged(path));
  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
  const pid_t pid = fork();
  if (pid == 0) {
    std::mt19937 gen(5);
    xb::Table t;
    xb::Status s = t.open(path);
    for (int i = 0; s && i < 2000; ++i) s = indexref::appendRandomRow(t, gen);
    _exit(s ? 0 : 2);
  }
  ASSERT_GT(pid, 0);
  int opens = 0, status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    xb::Table t;
    const xb::Status s = t.open(path);
    ASSERT_TRUE(s.isOk()) << "open " << opens << ": " << s.message().toStdString();
    ++opens;
  }
  xb::setDamageNotice(nullptr);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(notices.empty()) << opens << " opens, " << notices.size() << " rebuilt, the first: "
                               << notices.front().message().toStdString();
}

}  // namespace indexprocs
