// Closing cut off by a killed process, a lock held elsewhere or an amount
// too wide, and two PCs closing at once: a close happens whole or not at
// all, and a rerun ends with exactly the tables of a clean run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "../../support/ChildProcess.h"
#include "../../support/WritePointKill.h"
#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "data/units/ChangeLog.h"
#include "data/units/IntentFile.h"
#include "data/units/UnitOfWork.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 50;
constexpr int kTooWideRow = 25;  // its extra fare does not fit DRH24

// Every live row of the tables closing writes, field by field.
std::vector<std::string> dump(const fs::path& folder) {
  ReceptionTables t;
  EXPECT_TRUE(t.open(folder).isOk());
  ShopLedgers l;
  EXPECT_TRUE(l.open(folder).isOk());
  xb::Table log;
  EXPECT_TRUE(SLEVENTTableOpen(log, folder).isOk());
  std::vector<std::string> out;
  for (xb::Table* table : {&t.drd, &t.drh, &t.drs, &t.drm, &l.plmm, &l.plyq, &l.plyh, &log}) {
    out.push_back("--- " + table->path().filename().string());
    table->setOrder(0);
    for (xb::Status s = table->goTop(); s && !table->eof(); s = table->skip()) {
      std::string row;
      for (int i = 0; i < table->fieldCount(); ++i) {
        const xb::FieldDef& f = table->layout()[size_t(i)];
        row += (f.type == 'M' ? table->getMemo(f.name) : table->getString(i)) + "|";
      }
      out.push_back(row);
    }
  }
  return out;
}

}  // namespace

class ClosingCrashTest : public ClosingFixture {
 protected:
  // A day of kRows receptions: new callers, known ones, shop trips,
  // referred and cancelled rows, one amount too wide.
  void SetUp() override {
    ClosingFixture::SetUp();
    for (int i = 1; i <= kRows; ++i) {
      const bool shop = i % 2 == 1, known = i % 5 == 0;
      addReception({{"DRD30", "26121" + PadLeft(std::to_string(i), 5, '0')},
                    {"DRD12", known ? std::string("010-1234-5678")
                                    : "010-7000-" + PadLeft(std::to_string(i), 4, '0')},
                    {"DRD13C", shop ? std::string(shopNo()) : std::string()},
                    {"DRD13", shop ? cp("한빛호텔") : std::string()},
                    {"DRD40", i % 3 == 1 ? std::string(referrerNo()) : std::string()},
                    {"DRD11", int64_t(10000 + 1000 * i)},
                    {"DRD24", int64_t(i == kTooWideRow ? 10000000 : 500 * (i % 4))},
                    {"DRD21", cp("메모 ") + std::to_string(i)},
                    {"DRD20", std::string(i % 7 == 0 ? "Y" : " ")}});
    }
  }
  // A copy of the day's folder, in memory where the machine has a memory
  // file system: a killed process loses nothing there that a disk keeps,
  // and the many runs do not wait for the disk.
  fs::path copyOf(const std::string& name) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : dir.path().parent_path();
    const fs::path copy = base / (dir.path().filename().string() + name);
    fs::remove_all(copy);
    fs::copy(dir.path(), copy, fs::copy_options::recursive);
    copies.push_back(copy);
    return copy;
  }
  void TearDown() override {
    for (const fs::path& p : copies) fs::remove_all(p);
  }
  // Closes the whole day on `folder` as the desk would, in this process.
  CloseAllReport closeDay(const fs::path& folder) {
    ReceptionTables tables;
    EXPECT_TRUE(tables.open(folder).isOk());
    TripClosing run(tables, pointSettings(), [this] { return now(); });
    EXPECT_TRUE(run.open().isOk());
    return run.closeAll("2026.12.11");
  }
  std::vector<fs::path> copies;
};

TEST_F(ClosingCrashTest, KilledAtEveryWritePointARerunEndsAsACleanRun) {
  const fs::path clean = copyOf("clean");
  const CloseAllReport report = closeDay(clean);
  ASSERT_EQ(report.failed(), 1);  // the amount too wide stays open
  EXPECT_TRUE(report.failures[0].contains("DRH24"));
  const std::vector<std::string> want = dump(clean);

  // Every point of the first closes (the first is a new shop caller with a
  // referrer: every table is written), then every 71st to the end.
  int kills = 0;
  for (int point = 1;; point += point < 60 ? 1 : 71) {
    SCOPED_TRACE("killed at write point " + std::to_string(point));
    const fs::path run = copyOf("run");
    const int code = inChild([&] {
      killAtWritePoint(point);
      closeDay(run);
      return 0;
    });
    if (code == 0) break;  // the run ended before this point
    ASSERT_EQ(code, 128 + SIGKILL);
    ++kills;
    {
      // After the restart: no reception both open and closed, and the
      // statistics count exactly the closed trips.
      ReceptionTables t2;
      XB_ASSERT_OK(t2.open(run));
      EXPECT_FALSE(fs::exists(data::undoFolderOf(run)) && !fs::is_empty(data::undoFolderOf(run)));
      std::set<std::string> open;
      for (xb::Status s = t2.drd.goTop(); s && !t2.drd.eof(); s = t2.drd.skip())
        open.insert(t2.drd.getString("DRD30"));
      int64_t trips = 0, counted = 0;
      t2.drh.setOrder(0);
      for (xb::Status s = t2.drh.goTop(); s && !t2.drh.eof(); s = t2.drh.skip(), ++trips)
        ASSERT_EQ(open.count(t2.drh.getString("DRH30")), 0u) << t2.drh.getString("DRH30");
      t2.drs.setOrder(0);
      for (xb::Status s = t2.drs.goTop(); s && !t2.drs.eof(); s = t2.drs.skip())
        counted += t2.drs.getInt("DRS07");
      ASSERT_EQ(counted, trips);
    }
    closeDay(run);
    ASSERT_EQ(dump(run), want);
  }
  EXPECT_GT(kills, 70);
}

// A lock held elsewhere stops every closing that writes under it, whole,
// and no other: the reception rows whole stop all of them and change
// nothing; the referrer's statistics row stops the closings that post to
// it and those that take a new customer number, while the known caller's
// own closings and the cancelled rows go through. A rerun then closes the
// rest; after the first, it ends with the tables of a clean run.
TEST_F(ClosingCrashTest, ALockHeldElsewhereClosesNothingAndARerunEndsAsACleanRun) {
  const fs::path clean = copyOf("clean");
  closeDay(clean);
  const std::vector<std::string> want = dump(clean);
  const std::vector<std::string> before = dump(dir.path());
  // The known caller's rows without a referrer, neither cancelled nor too wide.
  int knownOwn = 0, cancelled = 0;
  for (int i = 1; i <= kRows; ++i) {
    cancelled += i % 7 == 0;
    knownOwn += i % 7 != 0 && i % 5 == 0 && i % 3 != 1 && i != kTooWideRow;
  }
  struct Case {
    const char* held;
    int closed, removed;
  };
  const Case cases[] = {{"reception rows", 0, 0}, {"referrer statistics", knownOwn, cancelled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    const fs::path run = copyOf(std::string("run") + (c.closed ? "-row" : "-table"));
    ReceptionTables other;
    XB_ASSERT_OK(other.open(run));
    if (c.closed == 0) {
      XB_ASSERT_OK(other.drd.lockTable());
    } else {
      ASSERT_TRUE(seekNumberRow(other.drs, referrerNo()));
      XB_ASSERT_OK(other.drs.lock());
    }
    xb::setLockTimeout(std::chrono::milliseconds(20));
    const CloseAllReport blocked = closeDay(run);
    xb::setLockTimeout(std::chrono::seconds(60));
    (void)other.drd.unlock();
    (void)other.drs.unlock();
    EXPECT_EQ(blocked.closed, c.closed);
    EXPECT_EQ(blocked.removed, c.removed);
    EXPECT_EQ(blocked.failed(), kRows - c.closed - c.removed);
    if (c.closed == 0) {
      EXPECT_EQ(dump(run), before);
      closeDay(run);
      EXPECT_EQ(dump(run), want);
    } else {
      // Closed in another order than the clean run, the referrer's points
      // differ from it; every row but the one too wide still closes once.
      const CloseAllReport rerun = closeDay(run);
      EXPECT_EQ(rerun.closed + rerun.removed, kRows - c.closed - c.removed - 1);
      EXPECT_EQ(rerun.failed(), 1);
    }
  }
}

TEST_F(ClosingCrashTest, TwoPcsClosingTheSameDayCloseEachReceptionOnce) {
  for (int i = 1; i <= 150; ++i) {  // 200 with the day's 50
    addReception({{"DRD30", "26120" + PadLeft(std::to_string(i), 5, '0')},
                  {"DRD12", "010-8000-" + PadLeft(std::to_string(i), 4, '0')}});
  }
  const fs::path folder = dir.path();
  auto closer = [&] {
    return inChild([&] {
      const CloseAllReport r = closeDay(folder);
      return r.failed() == 1 ? 0 : 1;  // only the amount too wide
    });
  };
  pid_t adder = fork();
  if (adder == 0) {
    // A third PC adds customers meanwhile, as the customer card does.
    ReceptionTables tables;
    if (!tables.open(folder).isOk()) _exit(1);
    for (int i = 0; i < 60; ++i) {
      data::UnitOfWork unit(folder);
      unit.lockTable(tables.drm);
      std::string number;
      if (!unit.begin().isOk() ||
          !unit.appendNumbered(tables.drm, "SLM05", data::RowChange().setText("SLM01", "x"),
                               &number)
               .isOk() ||
          !unit.commit().isOk())
        _exit(2);
    }
    _exit(0);
  }
  pid_t first = fork();
  if (first == 0) _exit(closer());
  const int second = closer();
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(second, 0);
  waitpid(adder, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  ReceptionTables t2;
  XB_ASSERT_OK(t2.open(folder));
  std::multiset<std::string> closed;
  for (xb::Status s = t2.drh.goTop(); s && !t2.drh.eof(); s = t2.drh.skip())
    closed.insert(t2.drh.getString("DRH30"));
  const int closedTrips = 200 - 1 - kRows / 7;  // less the amount too wide and the cancelled
  EXPECT_EQ(int(closed.size()), closedTrips);
  EXPECT_EQ(std::set<std::string>(closed.begin(), closed.end()).size(), closed.size());
  std::set<std::string> numbers;
  int cards = 0;
  t2.drm.setOrder(0);
  for (xb::Status s = t2.drm.goTop(); s && !t2.drm.eof(); s = t2.drm.skip(), ++cards)
    numbers.insert(t2.drm.getString("SLM05"));
  EXPECT_EQ(int(numbers.size()), cards);
  // The fixture's two, the adder's, and one per new caller closed (the day's
  // known callers are every fifth, less the too wide and the cancelled 35th).
  EXPECT_EQ(cards, 2 + 60 + closedTrips - (kRows / 5 - 2));
}
