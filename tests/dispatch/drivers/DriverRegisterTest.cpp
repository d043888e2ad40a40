// The driver register's save: numbers under the lock, the search key, the
// month row of a new driver, and delete.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "../../support/StatusAssertions.h"
#include "../../support/TableRows.h"
#include "../../support/TempDir.h"
#include "../../support/TestText.h"
#include "common/xModuleDataset.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "dispatch/drivers/DriverRegister.h"

// Runs saveDriver and deleteDriver on a real driver table that starts with one driver, number 9. A
// test builds its input with fields() and passes it to save(), where record number 0 adds a driver
// and another one changes that row. The DriverSaveResult tells what happened: the number given,
// the record, whether the number was taken and whether a month row was added. A number in use is a
// result and not an error, while a blank name or number is an error. The last test does the same
// from two processes at once.
class DriverRegisterTest : public ::testing::Test {
 protected:
  static constexpr const char* kToday = "2026.12.10";
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn, {{"DRN01", std::string("         9")}, {"DRN03", cp("박기사")}});
  }
  DriverFields fields(const char* number, const char* name) {
    DriverFields f = newDriverFields(kToday);
    f.number = number;
    f.name = cp(name);
    return f;
  }
  // Expects an ok status even for a refused number, as that is reported in r.duplicate; input that
  // must fail has to call saveDriver itself.
  DriverSaveResult save(const DriverFields& f, uint32_t recNo = 0, bool renumber = false) {
    DriverSaveResult r;
    EXPECT_TRUE(saveDriver(drn, dir.path(), kToday, f, recNo, renumber, &r).isOk());
    return r;
  }
  // Opening makes the month table if it isn't there, so calling this before a save changes what
  // that save finds: afterwards a new driver gets a month row.
  uint32_t monthRows() {
    xb::Table month;
    EXPECT_TRUE(DRMONTableOpen(month, "202612", dir.path()).isOk());
    return month.recCount();
  }

  TempDir dir;
  xb::Table drn;
};

TEST_F(DriverRegisterTest, ANewDriverIsStoredRightAlignedWithItsSearchKey) {
  DriverFields f = fields("12", "kim a");
  f.resident = "850101-1234567";
  f.percent = "15";
  const DriverSaveResult r = save(f);
  EXPECT_FALSE(r.duplicate);
  ASSERT_TRUE(drn.goTo(r.recNo).isOk());
  EXPECT_EQ(drn.getString("DRN01"), "        12");
  // The key is the number without its padding followed by the name in capitals without spaces: 12
  // and "kim a" give 12KIMA.
  EXPECT_EQ(drn.getTrimmed("DRN65"), "12KIMA");
  // Stored as bare digits; driverFieldsOf puts the dash back, as checked below.
  EXPECT_EQ(drn.getTrimmed("DRN09"), "8501011234567");
  EXPECT_EQ(drn.getTrimmed("DRN06"), "01");
  EXPECT_EQ(drn.getTrimmed("DRN02"), kToday);
  EXPECT_EQ(drn.getInt("DRN40"), 15);
  EXPECT_EQ(driverFieldsOf(drn).resident, "850101-1234567");
  EXPECT_FALSE(r.monthRow);  // no attendance table this month
}

TEST_F(DriverRegisterTest, ANumberInUseIsRefusedForNewAndChangedDriversAndRenumberingTakesTheNext) {
  const uint32_t before = drn.recCount();
  // The typed number is brought to its stored form before the comparison, so " 9 " meets the
  // padded 9 in the table.
  EXPECT_TRUE(save(fields(" 9 ", "이기사")).duplicate);
  EXPECT_EQ(drn.recCount(), before);
  // With renumber set, the taken 9 is no refusal: the driver is stored under the next number, 10.
  const DriverSaveResult r = save(fields("9", "이기사"), 0, true);
  EXPECT_EQ(r.number, "        10");

  // Changing 10 to 9 is a duplicate; keeping its own number is not.
  EXPECT_TRUE(save(fields("9", "이기사"), r.recNo).duplicate);
  EXPECT_FALSE(save(fields("10", "이기사2"), r.recNo).duplicate);
  ASSERT_TRUE(drn.goTo(r.recNo).isOk());
  EXPECT_EQ(drn.getTrimmed("DRN03"), cp("이기사2"));
  // The renumbered save is the one that added a row; the two refusals and the change did not.
  EXPECT_EQ(drn.recCount(), before + 1);
}

TEST_F(DriverRegisterTest, ANewDriverGetsHisMonthRowWhenTheMonthTableExists) {
  EXPECT_EQ(monthRows(), 0u);  // opening made the month table
  const DriverSaveResult r = save(fields("3", "최기사"));
  EXPECT_TRUE(r.monthRow);
  xb::Table month;
  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  ASSERT_EQ(month.recCount(), 1u);
  XB_ASSERT_OK(month.goTo(1));
  EXPECT_EQ(month.getString("DRMON01"), "         3");
  EXPECT_EQ(month.getTrimmed("DRMON02"), cp("최기사"));
  // A changed driver gets none.
  save(fields("3", "최기사"), r.recNo);
  EXPECT_EQ(monthRows(), 1u);
}

TEST_F(DriverRegisterTest, BlankNameOrNumberAndDelete) {
  DriverSaveResult r;
  EXPECT_FALSE(saveDriver(drn, dir.path(), kToday, fields("5", ""), 0, false, &r).isOk());
  EXPECT_FALSE(saveDriver(drn, dir.path(), kToday, fields(" ", "x"), 0, false, &r).isOk());
  // The caller names both the record and the number it expects there. Record 1 holds 9, so a
  // request for 8 is refused and the row stays.
  EXPECT_FALSE(deleteDriver(drn, 1, "         8").isOk());
  XB_ASSERT_OK(deleteDriver(drn, 1, "         9"));
  ASSERT_TRUE(drn.goTo(1).isOk());
  // The row is marked, not removed, so its record number can still be reached.
  EXPECT_TRUE(drn.deleted());
  // The deleted driver's number is free again.
  EXPECT_FALSE(save(fields("9", "새기사")).duplicate);
}

// Two PCs adding drivers at once, each with the number its window proposed
// (the same one, often): the number is decided under the table lock, so no
// two drivers share one and none is lost.
TEST_F(DriverRegisterTest, TwoPcsAddingAtOnceNeverShareANumber) {
  constexpr int kEach = 15;
  // A fork would hand the parent's open files to the children, file positions included, so the
  // table is closed first and each child opens its own.
  drn.close();
  std::vector<pid_t> children;
  for (int pc = 0; pc < 2; ++pc) {
    const pid_t pid = fork();
    if (pid == 0) {
      xb::Table mine;
      // The exit code tells the parent which step failed: 2 the open, 3 the first save, 4 the
      // renumbered save, 5 a number still refused. _exit keeps the child from returning into the
      // test runner and its cleanup.
      if (!DRNTableOpen(mine, dir.path()).isOk()) _exit(2);
      for (int i = 0; i < kEach; ++i) {
        mine.setOrder("DRN01");
        DriverFields f = newDriverFields(kToday);
        f.number = NextCodeByTag(mine, "DRN01", "DRN01");
        f.name = "PC" + std::to_string(pc) + "-" + std::to_string(i);
        DriverSaveResult r;
        if (!saveDriver(mine, dir.path(), kToday, f, 0, false, &r).isOk()) _exit(3);
        // The number was read before the save took its lock, so the other process may have used it
        // by now. The second call lets the save choose, and must then come back without duplicate.
        if (r.duplicate && !saveDriver(mine, dir.path(), kToday, f, 0, true, &r).isOk()) _exit(4);
        if (r.duplicate) _exit(5);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
  std::set<std::string> numbers;
  for (xb::Status s = drn.goTop(); s && !drn.eof(); s = drn.skip())
    EXPECT_TRUE(numbers.insert(drn.getString("DRN01")).second) << drn.getString("DRN01");
  // The driver from SetUp and 15 from each process make 31; fewer would mean a lost or shared
  // number.
  EXPECT_EQ(numbers.size(), size_t(1 + 2 * kEach));
}
