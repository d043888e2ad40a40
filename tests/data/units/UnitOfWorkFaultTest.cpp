// A unit of work cut off by a killed process, a busy lock or a value that
// does not fit: every table ends whole before or whole after, never a mix,
// and the next open recovers on its own.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "TempDir.h"
#include "UnitFixture.h"
#include "WritePointKill.h"
#include "data/units/IntentFile.h"
#include "data/units/UnitOfWork.h"
#include "data/units/UnitRecovery.h"

namespace fs = std::filesystem;

namespace {

unitfx::Snapshot stateAfterUnit() {
  TempDir dir;
  unitfx::Snapshot s;
  EXPECT_TRUE(unitfx::makeTables(dir.path()).isOk());
  EXPECT_TRUE(unitfx::runThreeTableUnit(dir.path()).isOk());
  EXPECT_TRUE(unitfx::snapshot(dir.path(), &s).isOk());
  return s;
}

// Units cut off by another process, their tables on each route: through
// the server a killed process's connection drops and its cursors with it;
// mixed, the unit holds some tables through the server and some on the
// folder.
class UnitOfWorkFaultsAcrossProcesses : public ::testing::TestWithParam<Route> {};

INSTANTIATE_TEST_SUITE_P(Routes, UnitOfWorkFaultsAcrossProcesses, ::testing::ValuesIn(kAllRoutes),
                         routeName);

TEST_P(UnitOfWorkFaultsAcrossProcesses, KilledAtEveryWritePointTheNextOpenFindsBeforeOrAfterWhole) {
  const unitfx::Snapshot after = stateAfterUnit();
  unitfx::Snapshot before;
  {
    TempDir dir;
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    XB_ASSERT_OK(unitfx::snapshot(dir.path(), &before));
  }
  ASSERT_NE(before, after);

  std::vector<unitfx::Snapshot> found;  // by kill point
  for (int point = 1; point < 100; ++point) {
    SCOPED_TRACE("killed at write point " + std::to_string(point));
    TempDir dir;
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    TableRoutes routes(GetParam(), dir.path(), unitfx::tableOpener());
    ASSERT_TRUE(routes.ready());
    const int code = unitfx::inChild([&] {
      killAtWritePoint(point);
      return unitfx::runThreeTableUnit(dir.path(), 2000, &routes).isOk() ? 0 : 1;
    });
    if (code == 0) break;  // the unit ran past its last write point
    ASSERT_EQ(code, 128 + SIGKILL);
    unitfx::Snapshot now;
    XB_ASSERT_OK(unitfx::snapshot(dir.path(), &now, &routes));  // recovers on the way
    EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
    found.push_back(now);
  }
  // Three rows of four write points each, then the two around the commit
  // point: only a kill after the commit point keeps the unit.
  ASSERT_EQ(found.size(), 14u);
  for (size_t i = 0; i + 1 < found.size(); ++i) EXPECT_EQ(found[i], before) << "point " << i + 1;
  EXPECT_EQ(found.back(), after);
}

TEST_P(UnitOfWorkFaultsAcrossProcesses, RecoveryLeavesAloneARowAnotherUserChangedAfterTheCrash) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  TableRoutes routes(GetParam(), dir.path(), unitfx::tableOpener());
  ASSERT_TRUE(routes.ready());
  constexpr int kAfterLastRowWrite = 12;
  ASSERT_EQ(unitfx::inChild([&] {
              killAtWritePoint(kAfterLastRowWrite);
              return unitfx::runThreeTableUnit(dir.path(), 2000, &routes).isOk() ? 0 : 1;
            }),
            128 + SIGKILL);
  {
    // Another PC had the table open before the crash: no recovery on its
    // way, and a program that does not take dead units back as it reads.
    data::setReadsTakeBack(false);
    xb::Table stat;
    XB_ASSERT_OK(stat.open(dir / "STAT.DBF"));
    XB_ASSERT_OK(stat.goTo(1));
    XB_ASSERT_OK(stat.lock());
    EXPECT_EQ(stat.getInt("CNT"), 6);  // what the dead unit wrote
    XB_ASSERT_OK(stat.setInt("CNT", 77));
    XB_ASSERT_OK(stat.commit());
    XB_ASSERT_OK(stat.unlock());
    data::setReadsTakeBack(true);
  }
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path(), &routes));  // recovers
  XB_ASSERT_OK(t.stat.goTo(1));
  EXPECT_EQ(t.stat.getInt("CNT"), 77);
  EXPECT_EQ(t.trip.recCount(), 1u);
  XB_ASSERT_OK(t.recv.goTo(2));
  EXPECT_FALSE(t.recv.deleted());
}

TEST(UnitOfWorkFaults, AValueTooWideInTheLastChangeRollsBackTheWholeUnit) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Snapshot before, now;
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &before));
  const xb::Status s = unitfx::runThreeTableUnit(dir.path(), 10'000'000);
  EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &now));
  EXPECT_EQ(now, before);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// A full disk (a file-size limit in a child) refuses the unit's first
// undo record: the office is told, in Korean, which table could not be
// saved, never the undo file's name nor the system's English reason; nothing
// changes.
TEST(UnitOfWorkFaults, AnUndoRecordTheDiskRefusesIsToldAsTheTableNotSaved) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  unitfx::Snapshot before, now;
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &before));
  const int code = unitfx::inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};  // below an undo file's header; the tables are larger already
    setrlimit(RLIMIT_FSIZE, &limit);
    const xb::Status s = unitfx::runThreeTableUnit(dir.path());
    const QString m = s.message();
    const bool told = s.code() == xb::StatusCode::IoError &&
                      m.contains(QStringLiteral("RECV.DBF")) &&
                      !m.contains(QStringLiteral(".UOW")) && !m.contains(QStringLiteral("UNDO")) &&
                      !m.contains(QString::fromLocal8Bit(std::strerror(EFBIG)));
    if (!told) std::fprintf(stderr, "%s\n", m.toStdString().c_str());
    return told ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &now));
  EXPECT_EQ(now, before);
}

TEST_P(UnitOfWorkFaultsAcrossProcesses,
       ARowHeldByAnotherProcessFailsBeginAfterTheDeadlineHoldingNothing) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  // The deadline, also the server's own lock time-out.
  const auto savedTimeout = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(300));
  TableRoutes routes(GetParam(), dir.path(), unitfx::tableOpener());
  ASSERT_TRUE(routes.ready());
  unitfx::Snapshot before, now;
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &before));
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    unitfx::Tables t;
    if (!t.open(dir.path(), &routes) || !t.recv.goTo(2) || !t.recv.lock()) _exit(1);
    char c = 'h';
    if (write(held[1], &c, 1) != 1) _exit(1);
    _exit(read(release[0], &c, 1) == 1 ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1);

  const xb::Status s = unitfx::runThreeTableUnit(dir.path(), 2000, &routes);
  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy);
  EXPECT_TRUE(s.message().contains(QStringLiteral("RECV.DBF"))) << s.message().toStdString();

  // What begin() took before the busy row is free again at once.
  xb::setLockTimeout(std::chrono::milliseconds(0));
  unitfx::Tables other;
  XB_ASSERT_OK(other.open(dir.path(), &routes));
  XB_EXPECT_OK(other.trip.lockTable());
  XB_ASSERT_OK(other.stat.goTo(1));
  XB_EXPECT_OK(other.stat.lock());
  xb::setLockTimeout(savedTimeout);

  ASSERT_EQ(write(release[1], "r", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  XB_ASSERT_OK(unitfx::snapshot(dir.path(), &now));
  EXPECT_EQ(now, before);
}

}  // namespace
