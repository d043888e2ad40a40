// What a dead unit wrote is taken back before anybody builds on it: by the
// next unit that locks its rows (also when the unit died while that one was
// already waiting for the lock), only the bytes it wrote, and each change
// once, however many PCs take back a part of it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "TempDir.h"
#include "UnitFixture.h"
#include "WritePointKill.h"
#include "data/units/IntentFile.h"
#include "data/units/RowUndo.h"
#include "data/units/UnitOfWork.h"
#include "data/units/UnitRecovery.h"

namespace fs = std::filesystem;
using data::RowChange;
using data::UnitOfWork;

namespace {

class DeadUnitFixture : public ::testing::Test {
 protected:
  void SetUp() override { XB_ASSERT_OK(unitfx::makeTables(dir.path())); }
  // A unit adding 1 to STAT row 1's CNT, in this process; the CNT it read
  // under its lock goes to *seen.
  xb::Status addOne(unitfx::Tables& t, int64_t* seen) {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    if (xb::Status s = unit.begin(); !s) return s;
    if (xb::Status s = t.stat.goTo(1); !s) return s;
    *seen = t.stat.getInt("CNT");
    if (xb::Status s = unit.update(t.stat, RowChange().add("CNT", 1)); !s) return s;
    return unit.commit();
  }
  int64_t statCount() {
    unitfx::Tables t;  // the open procedure takes back what is left
    EXPECT_TRUE(t.open(dir.path()).isOk());
    EXPECT_TRUE(t.stat.goTo(1).isOk());
    return t.stat.getInt("CNT");
  }
  TempDir dir;
};

class DeadUnitTakeBack : public DeadUnitFixture, public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    DeadUnitFixture::SetUp();
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path(), unitfx::tableOpener());
    ASSERT_TRUE(routes->ready());
  }
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, DeadUnitTakeBack, ::testing::ValuesIn(kAllRoutes), routeName);

TEST_P(DeadUnitTakeBack, AUnitWaitingForADyingWritersRowReadsItAsItWasBefore) {
  int written[2];
  ASSERT_EQ(pipe(written), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a failed test
    unitfx::Tables t;
    if (!t.open(dir.path(), routes.get())) _exit(1);
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    if (!unit.begin() || !t.stat.goTo(1) || !unit.update(t.stat, RowChange().add("CNT", 1)))
      _exit(2);
    if (write(written[1], "w", 1) != 1) _exit(3);
    for (;;) pause();  // switched off before its commit
  }
  char c = 0;
  const bool wrote = read(written[0], &c, 1) == 1;
  // The writer dies while our unit waits for its row.
  std::thread off([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(wrote ? 500 : 0));
    kill(writer, SIGKILL);
  });
  unitfx::Tables t;
  xb::Status s = t.open(dir.path(), routes.get());
  int64_t seen = 0;
  if (s && wrote) s = addOne(t, &seen);
  off.join();
  waitpid(writer, nullptr, 0);
  ASSERT_TRUE(wrote);
  XB_ASSERT_OK(s);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(statCount(), 6);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// The intent files in the UNDO folder.
int intentFiles(const fs::path& folder) {
  std::error_code ec;
  int n = 0;
  for (const auto& e : fs::directory_iterator(data::undoFolderOf(folder), ec))
    n += e.path().extension() == ".UOW";
  return n;
}

// A unit has its intent file before it waits for its first lock; killed
// while waiting, it leaves a file with nothing to undo, holds nothing, and
// the next unit takes the file away.
TEST_P(DeadUnitTakeBack, AUnitKilledWaitingForItsFirstLockLeavesNothingToTakeBack) {
  unitfx::Tables t;
  XB_ASSERT_OK(t.open(dir.path(), routes.get()));
  XB_ASSERT_OK(t.stat.goTo(1));
  XB_ASSERT_OK(t.stat.lock());
  const pid_t waiter = fork();
  if (waiter == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    xb::setLockTimeout(std::chrono::seconds(60));
    unitfx::Tables mine;
    if (!mine.open(dir.path(), routes.get())) _exit(1);
    UnitOfWork unit(dir.path());
    unit.lockRow(mine.stat, 1);
    _exit(unit.begin().isOk() ? 0 : 2);
  }
  // Waits for the file as long as the waiter lives; a waiter that never
  // makes one times out or is killed when the poll gives up.
  bool madeFile = false;
  for (int i = 0; i < 3000 && !madeFile && waitpid(waiter, nullptr, WNOHANG) == 0; ++i) {
    madeFile = intentFiles(dir.path()) == 1;
    if (!madeFile) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(waiter, SIGKILL);
  waitpid(waiter, nullptr, 0);
  XB_ASSERT_OK(t.stat.unlock());
  ASSERT_TRUE(madeFile);
  EXPECT_EQ(intentFiles(dir.path()), 1);  // abandoned, holding no record
  // The waiter held nothing (a table server lets go of a wait it made for a
  // client that left, once it sees the client gone).
  const auto savedTimeout = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::seconds(5));
  XB_EXPECT_OK(t.stat.lockTable());
  XB_EXPECT_OK(t.stat.unlock());
  xb::setLockTimeout(savedTimeout);
  int64_t seen = 0;
  XB_ASSERT_OK(addOne(t, &seen));
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(statCount(), 6);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

TEST_F(DeadUnitFixture, UnitsTakingBackPartsOfADeadUnitUndoEachChangeOnce) {
  // The dead unit removed RECV row 2, appended TRIP row 2 and added 1 to
  // STAT row 1 (and 2000 to its AMT).
  constexpr int kAfterLastRowWrite = 12;
  ASSERT_EQ(unitfx::inChild([&] {
              killAtWritePoint(kAfterLastRowWrite);
              return unitfx::runThreeTableUnit(dir.path()).isOk() ? 0 : 1;
            }),
            128 + SIGKILL);
  // Opened as at a PC that was running before the crash: no recovery on
  // the way.
  unitfx::Tables t;
  XB_ASSERT_OK(t.stat.open(dir.path() / "STAT.DBF"));
  XB_ASSERT_OK(t.trip.open(dir.path() / "TRIP.DBF"));
  XB_ASSERT_OK(t.recv.open(dir.path() / "RECV.DBF"));
  // Another PC busy with TRIP keeps the dead unit from being taken back
  // whole.
  xb::Table busyTrip;
  auto otherPc = std::make_unique<HeldByChild>(
      [&] { return busyTrip.open(dir.path() / "TRIP.DBF").isOk() && busyTrip.lockTable().isOk(); });
  ASSERT_TRUE(otherPc->held());
  int64_t seen = 0;
  XB_ASSERT_OK(addOne(t, &seen));  // takes back the STAT row only
  EXPECT_EQ(seen, 5);
  XB_ASSERT_OK(t.stat.goTo(1));
  EXPECT_EQ(t.stat.getInt("AMT"), 1000);
  EXPECT_EQ(t.trip.recCount(), 2u);  // not this unit's to take back
  ASSERT_TRUE(fs::exists(data::undoFolderOf(dir.path())));
  {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.recv, 2);  // takes back the removal
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(t.recv.goTo(2));
    EXPECT_FALSE(t.recv.deleted());
    XB_ASSERT_OK(unit.commit());
  }
  otherPc.reset();
  // The STAT row now holds 6 again, what the dead unit wrote: its change
  // was undone already and must not be undone twice.
  EXPECT_EQ(statCount(), 6);
  unitfx::Tables after;
  XB_ASSERT_OK(after.open(dir.path()));
  EXPECT_EQ(after.trip.recCount(), 1u);
  XB_ASSERT_OK(after.recv.goTo(2));
  EXPECT_FALSE(after.recv.deleted());
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// Appending without the table lock: another PC's row does not stop the
// unit, a dead appender's row is taken back by the next unit appending
// there (also while the table is too busy to take the dead unit back
// whole), and a unit left without commit marks its own row deleted, never
// cutting the table short under another PC's append.
TEST_F(DeadUnitFixture, AppendsPassRowHoldersAndADeadAppendersRowGoesBackFirst) {
  int written[2];
  ASSERT_EQ(pipe(written), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    unitfx::Tables t;
    if (!t.open(dir.path())) _exit(1);
    UnitOfWork unit(dir.path());
    unit.lockAppends(t.trip);
    if (!unit.begin() || !unit.append(t.trip, RowChange().setText("NO", "77").setInt("FARE", 777)))
      _exit(2);
    if (write(written[1], "w", 1) != 1) _exit(3);
    for (;;) pause();  // switched off before its commit
  }
  char c = 0;
  const bool wrote = read(written[0], &c, 1) == 1;
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  ASSERT_TRUE(wrote);
  // No recovery on the way: neither the opens nor the reads (here and in
  // the other PC) take it back.
  data::setReadsTakeBack(false);
  xb::Table busyTrip;
  HeldByChild otherPc([&] {
    return busyTrip.open(dir.path() / "TRIP.DBF").isOk() && busyTrip.goTo(1).isOk() &&
           busyTrip.lock().isOk();
  });
  ASSERT_TRUE(otherPc.held());
  xb::setLockTimeout(std::chrono::milliseconds(300));
  xb::Table trip;
  XB_ASSERT_OK(trip.open(dir.path() / "TRIP.DBF"));
  {
    UnitOfWork unit(dir.path());
    unit.lockAppends(trip);
    xb::Status s = unit.begin();
    if (s) s = unit.append(trip, RowChange().setText("NO", "88").setInt("FARE", 888));
    if (s) s = unit.commit();
    XB_EXPECT_OK(s);
  }
  {
    UnitOfWork unit(dir.path());
    unit.lockAppends(trip);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(unit.append(trip, RowChange().setText("NO", "99").setInt("FARE", 999)));
  }
  xb::setLockTimeout(std::chrono::seconds(60));
  data::setReadsTakeBack(true);
  ASSERT_EQ(trip.recCount(), 4u);
  const std::pair<int64_t, bool> want[] = {{9000, false}, {777, true}, {888, false}, {999, true}};
  for (uint32_t r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    XB_ASSERT_OK(trip.goTo(r));
    EXPECT_EQ(trip.getInt("FARE"), want[r - 1].first);
    EXPECT_EQ(trip.deleted(), want[r - 1].second);
  }
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// A dead appender whose row never landed (killed before its write) leaves
// its number to the next row appended. When that row holds the same values
// (a closing run again on the same reception), taking the dead unit back
// later must not take it for the dead unit's row: the next unit appending
// there has done with the dead append already, also while the table is too
// busy to take the dead unit back whole.
TEST_F(DeadUnitFixture, ARowAppendedUnderADeadAppendersNumberIsNotTakenBack) {
  constexpr int kBeforeItsRowWrite = 3;
  ASSERT_EQ(unitfx::inChild([&] {
              killAtWritePoint(kBeforeItsRowWrite);
              unitfx::Tables t;
              if (!t.open(dir.path())) return 1;
              UnitOfWork unit(dir.path());
              unit.lockAppends(t.trip);
              xb::Status s = unit.begin();
              if (s) s = unit.append(t.trip, RowChange().setText("NO", "77").setInt("FARE", 777));
              return s ? 0 : 2;
            }),
            128 + SIGKILL);
  xb::Table busyTrip;
  auto otherPc = std::make_unique<HeldByChild>([&] {
    return busyTrip.open(dir.path() / "TRIP.DBF").isOk() && busyTrip.goTo(1).isOk() &&
           busyTrip.lock().isOk();
  });
  ASSERT_TRUE(otherPc->held());
  xb::setLockTimeout(std::chrono::milliseconds(300));
  xb::Table trip;
  XB_ASSERT_OK(trip.open(dir.path() / "TRIP.DBF"));
  ASSERT_EQ(trip.recCount(), 1u);
  {
    UnitOfWork unit(dir.path());
    unit.lockAppends(trip);
    xb::Status s = unit.begin();
    if (s) s = unit.append(trip, RowChange().setText("NO", "77").setInt("FARE", 777));
    if (s) s = unit.commit();
    XB_EXPECT_OK(s);
  }
  xb::setLockTimeout(std::chrono::seconds(60));
  otherPc.reset();
  unitfx::Tables after;  // the open procedure takes back what is left
  XB_ASSERT_OK(after.open(dir.path()));
  ASSERT_EQ(after.trip.recCount(), 2u);
  XB_ASSERT_OK(after.trip.goTo(2));
  EXPECT_EQ(after.trip.getInt("FARE"), 777);
  EXPECT_FALSE(after.trip.deleted());
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// Nobody writes after a unit died half-way: a PC that only reads meets the
// dead unit's rows and takes them back, the folder left without its file.
TEST_F(DeadUnitFixture, AReaderWhereNobodyWritesSeesADeadUnitsRowsAsTheyWereBefore) {
  unitfx::Tables reader;
  XB_ASSERT_OK(reader.open(dir.path()));
  const int code = unitfx::inChild([&] {
    unitfx::Tables t;
    if (!t.open(dir.path())) return 1;
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    unit.lockRow(t.recv, 2);
    if (!unit.begin() || !t.stat.goTo(1) || !unit.update(t.stat, RowChange().add("CNT", 1)) ||
        !t.recv.goTo(2) || !unit.remove(t.recv))
      return 2;
    raise(SIGKILL);  // before its commit point
    return 3;
  });
  ASSERT_EQ(code, 128 + SIGKILL);
  // The reader looks again now and then, as the desk's list does.
  int64_t count = 0;
  bool removed = true;
  for (int look = 0; look < 40 && (count != 5 || removed); ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XB_ASSERT_OK(reader.stat.goTo(1));
    count = reader.stat.getInt("CNT");
    XB_ASSERT_OK(reader.recv.goTo(2));
    removed = reader.recv.deleted();
  }
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// Only the bytes the dead unit wrote go back, and only where they still
// stand: what another user wrote since, and fields the unit never touched,
// keep their values.
TEST(DeadUnitUndo, OnlyTheBytesTheUnitWroteGoBackWhereTheyStillStand) {
  struct Case {
    const char* what;
    int64_t cnt, amt;          // the row as found
    int64_t wantCnt, wantAmt;  // after the undo
  };
  // Before the unit: CNT 5, AMT 1000; it wrote CNT 6, AMT 3000.
  const Case cases[] = {
      {"both still as written", 6, 3000, 5, 1000}, {"CNT changed since", 77, 3000, 77, 1000},
      {"AMT changed since", 6, 4000, 5, 4000},     {"both changed since", 77, 4000, 77, 4000},
      {"never written", 5, 1000, 5, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    unitfx::Tables t;
    XB_ASSERT_OK(t.open(dir.path()));
    XB_ASSERT_OK(t.stat.goTo(1));
    const std::string before = t.stat.rowBytes();
    XB_ASSERT_OK(t.stat.lock());
    XB_ASSERT_OK(t.stat.setInt("CNT", 6));
    XB_ASSERT_OK(t.stat.setInt("AMT", 3000));
    XB_ASSERT_OK(t.stat.commit());
    const std::string after = t.stat.rowBytes();
    XB_ASSERT_OK(t.stat.setString("NO", "1"));  // a field the unit never wrote
    XB_ASSERT_OK(t.stat.setInt("CNT", c.cnt));
    XB_ASSERT_OK(t.stat.setInt("AMT", c.amt));
    XB_ASSERT_OK(t.stat.commit());
    const data::intent::Record r{data::intent::Kind::Update, 1, "STAT.DBF", before, after};
    XB_ASSERT_OK(data::undoRecord(t.stat, r, data::UndoWhen::StillOurs));
    XB_ASSERT_OK(t.stat.goTo(1));
    EXPECT_EQ(t.stat.getInt("CNT"), c.wantCnt);
    EXPECT_EQ(t.stat.getInt("AMT"), c.wantAmt);
    EXPECT_EQ(t.stat.getTrimmed("NO"), "1");
    XB_ASSERT_OK(t.stat.unlock());
  }
}

}  // namespace
