// The unit of work in one process: what it keeps, what it takes back, what
// it refuses, and how recovery treats files of live and of broken units.
#include <map>

#include "TempDir.h"
#include "TestText.h"
#include "UnitFixture.h"
#include "data/units/IntentFile.h"
#include "data/units/UnitOfWork.h"
#include "data/units/UnitRecovery.h"

namespace fs = std::filesystem;
using data::RowChange;
using data::UnitOfWork;

namespace {

// Drives units of work against small tables in a temporary folder and compares the stored data
// before and after. SetUp makes the tables, snapshots them and then opens the cursors in t, so
// now() being equal to before shows that nothing a unit wrote is left. An abandoned unit runs in
// an inner scope, because leaving that scope without commit is what puts the rows back, and the
// comparison has to come afterwards. Committed results are mostly read through a second set of
// cursors, and write-point hooks watch a unit in the middle of its work.
class UnitOfWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    XB_ASSERT_OK(unitfx::snapshot(dir.path(), &before));
    XB_ASSERT_OK(t.open(dir.path()));
  }
  unitfx::Snapshot now() {
    unitfx::Snapshot s;
    EXPECT_TRUE(unitfx::snapshot(dir.path(), &s).isOk());
    return s;
  }
  TempDir dir;
  unitfx::Snapshot before;
  unitfx::Tables t;
};

TEST_F(UnitOfWorkTest, ACommittedUnitIsSeenByOthersAndLeavesNoLockOrIntentFile) {
  XB_ASSERT_OK(unitfx::runThreeTableUnit(dir.path(), 500));
  unitfx::Tables other;
  XB_ASSERT_OK(other.open(dir.path()));
  XB_ASSERT_OK(other.stat.goTo(1));
  EXPECT_EQ(other.stat.getInt("CNT"), 6);
  EXPECT_EQ(other.stat.getInt("AMT"), 1500);
  ASSERT_EQ(other.trip.recCount(), 2u);
  XB_ASSERT_OK(other.trip.goTo(2));
  EXPECT_EQ(other.trip.getString("NO"), "         2");
  EXPECT_EQ(other.trip.getMemo("NOTE"), cp("마감 메모"));
  XB_ASSERT_OK(other.recv.goTo(2));
  EXPECT_TRUE(other.recv.deleted());
  // With no waiting time, a lock left behind by the unit fails at once instead of stalling the
  // test. The timeout is a setting outside the fixture, so the old value is put back for the tests
  // that follow.
  const auto savedTimeout = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(0));
  XB_EXPECT_OK(other.trip.lockTable());
  XB_EXPECT_OK(other.recv.lock());
  xb::setLockTimeout(savedTimeout);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// The intent files of the UNDO folder and their lengths.
std::map<fs::path, uintmax_t> intentFiles(const fs::path& undo) {
  std::map<fs::path, uintmax_t> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(undo, ec))
    if (e.path().extension() == ".UOW") files[e.path()] = e.file_size(ec);
  return files;
}

// What the UNDO folder holds at the commit point, while the locks are held.
struct AtCommitPoint {
  static inline fs::path undo;
  static inline std::map<fs::path, uintmax_t> files;
  static void hook(UnitOfWork::WritePoint point) {
    if (point == UnitOfWork::WritePoint::AfterCommitPoint) files = intentFiles(undo);
  }
};

TEST_F(UnitOfWorkTest, TheCommitPointEmptiesTheIntentFileWhichTheNextUnitTakesAgain) {
  const fs::path undo = data::undoFolderOf(dir.path());
  AtCommitPoint::undo = undo;
  UnitOfWork::setWritePointHook(AtCommitPoint::hook);
  xb::Status s = unitfx::runThreeTableUnit(dir.path(), 500);
  // Taken off before the status is asserted, since a failed assertion leaves the test at once and
  // would leave the hook set for later tests.
  UnitOfWork::setWritePointHook(nullptr);
  XB_ASSERT_OK(s);
  ASSERT_EQ(AtCommitPoint::files.size(), 1u);
  // An emptied intent file still holds its magic, so its length is that of kMagic and not 0.
  EXPECT_EQ(AtCommitPoint::files.begin()->second, data::intent::kMagic.size());
  // The next unit of the process writes into the same file, and leaves it
  // empty again; another process finds nothing to undo in it.
  {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(t.stat.goTo(1));
    XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 1)));
    EXPECT_GT(intentFiles(undo).begin()->second, data::intent::kMagic.size());
    XB_ASSERT_OK(unit.commit());
  }
  EXPECT_EQ(intentFiles(undo), AtCommitPoint::files);
  EXPECT_EQ(unitfx::inChild([&] { return data::recoverAbandonedUnits(dir.path()).isOk() ? 0 : 1; }),
            0);
  EXPECT_EQ(intentFiles(undo), AtCommitPoint::files);
  XB_ASSERT_OK(t.stat.goTo(1));
  // 5 at the start, 1 from the three-table unit and 1 from the second unit make 7.
  EXPECT_EQ(t.stat.getInt("CNT"), 7);
  // The emptied file is still in the folder here, as the comparison above shows, so this helper
  // counts a file with nothing but its magic as no file left.
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

TEST_F(UnitOfWorkTest, AUnitLeftWithoutCommitPutsEveryRowBack) {
  {
    UnitOfWork unit(dir.path());
    unit.lockTable(t.trip);
    unit.lockRow(t.stat, 1);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 10)));
    XB_ASSERT_OK(unit.append(t.trip, RowChange().setText("NO", "         5").setMemo("NOTE", "m")));
    XB_ASSERT_OK(unit.append(t.trip, RowChange().setText("NO", "         6")));
    XB_ASSERT_OK(t.stat.goTo(1));
    // CNT goes from 5 to 15 and then to 115. Undoing must therefore end at the first value, 5, and
    // not at the 15 that the second update found.
    XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 100)));  // the same row twice
    EXPECT_EQ(t.stat.getInt("CNT"), 115);  // the caller reads what it wrote
  }
  EXPECT_EQ(now(), before);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
}

// A removal's values go with its mark in the row's one write, and back
// with it when the unit does not end.
TEST_F(UnitOfWorkTest, ARemovalWritesItsValuesWithItsMarkInOneWrite) {
  // Static so that the hook, a lambda without captures, can reach it; the reset matters when the
  // test is repeated in one process.
  static int rowWrites;
  rowWrites = 0;
  UnitOfWork::setWritePointHook([](UnitOfWork::WritePoint point) {
    rowWrites += point == UnitOfWork::WritePoint::BeforeRowWrite;
  });
  auto removeRow = [&](bool commit) {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.recv, 2);
    xb::Status s = unit.begin();
    if (s) s = t.recv.goTo(2);
    if (s) s = unit.remove(t.recv, RowChange().setText("TEXT", cp("삭제")));
    // An error from an earlier step is returned as it is. Without commit the OK status comes back
    // and the unit is destroyed on return, which undoes the removal.
    return s && commit ? unit.commit() : s;
  };
  XB_ASSERT_OK(removeRow(false));  // left without commit
  EXPECT_EQ(now(), before);
  XB_ASSERT_OK(removeRow(true));
  UnitOfWork::setWritePointHook(nullptr);
  // One write for the abandoned removal and one for the committed one. Writing the mark and the
  // text apart would give more, and putting the row back does not count as a row write.
  EXPECT_EQ(rowWrites, 2);
  unitfx::Tables other;
  XB_ASSERT_OK(other.open(dir.path()));
  XB_ASSERT_OK(other.recv.goTo(2));
  EXPECT_TRUE(other.recv.deleted());
  // The two Hangul syllables take 4 bytes in CP949, and 16 blanks fill the field to its 20.
  EXPECT_EQ(other.recv.getString("TEXT"), cp("삭제") + std::string(16, ' '));
}

struct Refusal {
  const char* what;
  void (*meddle)(unitfx::Tables& other);  // what another user did meanwhile
  const char* message;                    // UTF-8 fragment
};

// The lambdas drop their statuses. A change that failed would leave the unit nothing to refuse,
// and the test would then fail on the unit's status.
const Refusal kRefusals[] = {
    {"the row's key changed",
     [](unitfx::Tables& o) {
       (void)o.stat.goTo(1);
       (void)o.stat.lock();
       (void)o.stat.setString("NO", "        40");
       (void)o.stat.commit();
       (void)o.stat.unlock();
     },
     "다른 사용자가 변경한 자료"},
    {"the row was deleted",
     [](unitfx::Tables& o) {
       (void)o.recv.goTo(2);
       (void)o.recv.lock();
       (void)o.recv.deleteRecord();
       (void)o.recv.unlock();
     },
     "다른 사용자가 삭제한 자료"},
};

TEST(UnitOfWorkRefusals, ARowChangedOrDeletedByAnotherUserFailsTheUnitWritingNothing) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    TempDir dir;
    XB_ASSERT_OK(unitfx::makeTables(dir.path()));
    {
      unitfx::Tables other;
      XB_ASSERT_OK(other.open(dir.path()));
      r.meddle(other);
    }
    unitfx::Snapshot meddled, now;
    XB_ASSERT_OK(unitfx::snapshot(dir.path(), &meddled));
    const xb::Status s = unitfx::runThreeTableUnit(dir.path());
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(r.message))) << s.message().toStdString();
    XB_ASSERT_OK(unitfx::snapshot(dir.path(), &now));
    EXPECT_EQ(now, meddled);
  }
}

TEST_F(UnitOfWorkTest, MisuseEndsTheUnitAndTakesItsWritesBack) {
  {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 1)));
    XB_ASSERT_OK(t.recv.goTo(1));
    EXPECT_EQ(unit.update(t.recv, RowChange().add("FARE", 1)).code(),
              xb::StatusCode::InvalidArgument);  // a row it never locked
    // The refused update has ended the unit, so commit reports the same code and the earlier good
    // update of stat is undone too.
    EXPECT_EQ(unit.commit().code(), xb::StatusCode::InvalidArgument);
  }
  EXPECT_EQ(now(), before);
  {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    XB_ASSERT_OK(unit.begin());
    // An append needs more than a lock on row 1; the tests that append to trip lock the whole
    // table first.
    EXPECT_EQ(unit.append(t.stat, RowChange()).code(), xb::StatusCode::InvalidArgument);
  }
  EXPECT_EQ(now(), before);
  {
    UnitOfWork unit(dir.path());
    unit.lockRow(t.stat, 1);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 1)));
    // The misuse shows up in the next update, even though that one goes to row 1 of stat, which
    // was locked in time.
    unit.lockRow(t.recv, 1);  // too late to be taken in order
    XB_ASSERT_OK(t.stat.goTo(1));
    EXPECT_EQ(unit.update(t.stat, RowChange().add("CNT", 1)).code(),
              xb::StatusCode::InvalidArgument);
  }
  EXPECT_EQ(now(), before);
}

TEST_F(UnitOfWorkTest, BeginRefusesTablesItCannotOrderAndHoldsNothing) {
  TempDir elsewhere;
  XB_ASSERT_OK(unitfx::makeTables(elsewhere.path()));
  unitfx::Tables outside, second;
  XB_ASSERT_OK(outside.open(elsewhere.path()));
  XB_ASSERT_OK(second.open(dir.path()));
  const struct {
    const char* what;
    xb::Table* extra;
  } cases[] = {{"a table outside the data folder", &outside.stat},
               {"one table through two cursors", &second.stat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnitOfWork unit(dir.path());
    unit.lockTable(t.trip);
    unit.lockRow(t.stat, 1);
    unit.lockRow(*c.extra, 2);
    EXPECT_EQ(unit.begin().code(), xb::StatusCode::InvalidArgument);
    const auto savedTimeout = xb::lockTimeout();
    xb::setLockTimeout(std::chrono::milliseconds(0));
    // The unit is still alive here, so a free trip table shows that the failed begin itself holds
    // no lock, not that the destructor released it.
    XB_EXPECT_OK(second.trip.lockTable());
    XB_EXPECT_OK(second.trip.unlock());
    xb::setLockTimeout(savedTimeout);
  }
}

TEST_F(UnitOfWorkTest, RecoveryLeavesTheFileOfALiveUnitAlone) {
  UnitOfWork unit(dir.path());
  unit.lockRow(t.stat, 1);
  XB_ASSERT_OK(unit.begin());
  XB_ASSERT_OK(unit.update(t.stat, RowChange().add("CNT", 1)));
  XB_ASSERT_OK(data::recoverAbandonedUnits(dir.path()));
  EXPECT_TRUE(fs::exists(data::undoFolderOf(dir.path())));
  XB_ASSERT_OK(unit.commit());
  unitfx::Tables other;
  XB_ASSERT_OK(other.open(dir.path()));
  XB_ASSERT_OK(other.stat.goTo(1));
  EXPECT_EQ(other.stat.getInt("CNT"), 6);
}

TEST_F(UnitOfWorkTest, AForeignIntentFileIsSetAsideAndNeverApplied) {
  const fs::path undo = data::undoFolderOf(dir.path());
  // The extension makes recovery pick the file up, and its text is no intent file. The rename to
  // .BAD takes it out of the next run, which therefore succeeds.
  writeFile(undo / "OTHER.UOW", "not an intent file at all");
  const xb::Status s = data::recoverAbandonedUnits(dir.path());
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(s.message().contains(QStringLiteral("OTHER.BAD"))) << s.message().toStdString();
  EXPECT_TRUE(fs::exists(undo / "OTHER.BAD"));
  EXPECT_FALSE(fs::exists(undo / "OTHER.UOW"));
  XB_EXPECT_OK(data::recoverAbandonedUnits(dir.path()));  // reported once
  EXPECT_EQ(now(), before);
}

}  // namespace
