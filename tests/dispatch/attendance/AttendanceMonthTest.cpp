// The month attendance rules: the month's days, filling the month with the
// drivers (also from two PCs at once), typed statuses and their counts, and
// cell writes that leave the other writers' fields alone.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "AttendanceFixture.h"
#include "dispatch/attendance/AttendanceMonth.h"

namespace {

using namespace attendance;

// Tests filling a month table with drivers, writing its cells and deleting its rows. The fixture
// adds four drivers out of name order and opens the driver and month tables; most tests call
// addMissingDrivers first, because the record numbers they use exist only after that. A second
// open table plays another PC, and the last test uses real processes instead.
class AttendanceMonthTest : public ::testing::Test {
 protected:
  AttendanceFolder f;
  xb::Table month, drivers;

  void SetUp() override {
    for (const auto& [number, name] : {std::pair{3, "최기사"}, {1, "강기사"}, {2, "김"}})
      f.addDriver(number, name);
    f.addDriver(4, "김철수");
    f.openDrivers(drivers);
    f.openMonth(month);
  }
};

TEST(AttendanceMonthDays, SundaysStepsWeekdaysAndEvenMinutes) {
  // 2022.10.01 is a Saturday; 2026.12.01 a Tuesday.
  EXPECT_EQ(sundays(2022, 10), (std::vector<int>{2, 9, 16, 23, 30}));
  EXPECT_EQ(sundays(2026, 12), (std::vector<int>{6, 13, 20, 27}));
  // Saturday is 7 in this numbering, whereas QDate::dayOfWeek gives 6.
  EXPECT_EQ(weekdayOf(QDate(2022, 10, 1)), 7);
  EXPECT_EQ(weekdayName(weekdayOf(QDate(2022, 10, 2))), cp("일"));
  const struct {
    int year, month, delta, wantYear, wantMonth;
  } steps[] = {{2026, 1, -1, 2025, 12}, {2026, 12, 1, 2027, 1}, {2026, 5, 1, 2026, 6}};
  for (const auto& s : steps) {
    int year = s.year, m = s.month;
    // Changes year and m in place and carries over the year: December 2026 plus one becomes
    // January 2027.
    stepMonth(year, m, s.delta);
    EXPECT_EQ(monthText(year, m), monthText(s.wantYear, s.wantMonth));
  }
  // An odd minute goes down, not up, so 23:59 becomes 23:58 and stays within its day.
  EXPECT_EQ(evenMinuteTime(QTime(8, 31)), "08:30");
  EXPECT_EQ(evenMinuteTime(QTime(8, 30, 59)), "08:30");
  EXPECT_EQ(evenMinuteTime(QTime(23, 59)), "23:58");
}

TEST_F(AttendanceMonthTest, ANewMonthGetsEveryDriverOnceInNameOrderAndF2AddsOnlyNewOnes) {
  // Starts at a value no count can have, so the check below proves that the call has set it.
  int added = -1;
  std::vector<int> progress;
  XB_ASSERT_OK(addMissingDrivers(
      month, drivers, [&](int done, int) { progress.push_back(done); }, &added));
  EXPECT_EQ(added, 4);
  // The callback runs once per added driver, with the number done so far as its first argument.
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4}));
  // "김" is a driver of its own, not a prefix of "김철수".
  EXPECT_EQ(AttendanceFolder::names(month),
            (std::vector<std::string>{cp("강기사"), cp("김"), cp("김철수"), cp("최기사")}));
  ASSERT_TRUE(month.setOrder("DRMON02") && month.goTop().isOk());
  // First in name order is 강기사, added with number 1; the number is stored right-aligned over ten
  // characters.
  EXPECT_EQ(month.getString("DRMON01"), "         1");
  EXPECT_EQ(month.getInt("DRMON03") + month.getInt("DRMON04"), 0);

  f.addDriver(5, "나기사");
  // An empty callback is accepted. Only 나기사 lacks a row, so one is added and the four others are
  // not doubled.
  XB_ASSERT_OK(addMissingDrivers(month, drivers, {}, &added));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(AttendanceFolder::names(month).size(), 5u);
  XB_ASSERT_OK(recountAll(month));
}

TEST_F(AttendanceMonthTest, ADeletedRowIsNotLiveAndGetsANewRow) {
  XB_ASSERT_OK(addMissingDrivers(month, drivers));
  // Record 1 held one of the four drivers. Three live rows remain, so the next fill has exactly
  // one to add.
  XB_ASSERT_OK(deleteRow(month, 1));
  int added = 0;
  XB_ASSERT_OK(addMissingDrivers(month, drivers, {}, &added));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(AttendanceFolder::names(month).size(), 4u);
}

TEST_F(AttendanceMonthTest, TypedStatusesAreNormalisedAndCounted) {
  XB_ASSERT_OK(addMissingDrivers(month, drivers));
  // "1" is stored as 지 and "2" as 결, also behind a blank, and "0" empties the cell. Other text
  // stays as typed: "12" is not taken for a "1".
  const struct {
    int day;
    std::string typed, stored;
  } cells[] = {{5, "1", cp("지")},      {6, " 2", cp("결")}, {7, "0", ""},       {8, "x", "x"},
               {9, cp("지"), cp("지")}, {10, "12", "12"},    {31, "2", cp("결")}};
  for (const auto& c : cells) XB_ASSERT_OK(setField(month, 1, dayField(c.day), c.typed));
  // setField is given the typed text; the normalised marks and the two counts are checked only
  // after this call.
  XB_ASSERT_OK(normalizeAndRecount(month, 1));
  ASSERT_TRUE(month.goTo(1).isOk());
  for (const auto& c : cells) EXPECT_EQ(month.getTrimmed(dayField(c.day)), c.stored) << c.day;
  // Days 5 and 9 are the two 지, days 6 and 31 the two 결.
  EXPECT_EQ(month.getInt("DRMON03"), 2);
  EXPECT_EQ(month.getInt("DRMON04"), 2);
}

TEST_F(AttendanceMonthTest, ACellWriteKeepsWhatAnotherPcWroteToTheRowMeanwhile) {
  XB_ASSERT_OK(addMissingDrivers(month, drivers));
  ASSERT_TRUE(month.goTo(2).isOk());  // the window has read the row
  xb::Table other;
  f.openMonth(other);
  ASSERT_TRUE(other.goTo(2).isOk());
  {
    // The other PC writes after month has read the row, so month's copy is out of date. Writing
    // that whole copy back would wipe out D05A and D05C.
    ASSERT_TRUE(other.lock().isOk());
    XB_ASSERT_OK(other.setString("D05A", " 21:05 a->b"));
    XB_ASSERT_OK(other.setInt("D05C", 3));
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  XB_ASSERT_OK(setField(month, 2, "D05", "1"));
  XB_ASSERT_OK(setField(month, 2, "D05S", "08:30"));
  XB_ASSERT_OK(normalizeAndRecount(month, 2));
  // The row is read again, since other last went to it before month's writes.
  ASSERT_TRUE(other.goTo(2).isOk());
  // The leading blank is part of the stored time and survives getTrimmed.
  EXPECT_EQ(other.getTrimmed("D05A"), " 21:05 a->b");
  EXPECT_EQ(other.getInt("D05C"), 3);
  EXPECT_EQ(other.getTrimmed("D05"), cp("지"));
  EXPECT_EQ(other.getString("D05S"), "08:30");
}

TEST_F(AttendanceMonthTest, ARowDeletedMeanwhileIsToldAndNotWritten) {
  XB_ASSERT_OK(addMissingDrivers(month, drivers));
  xb::Table other;
  f.openMonth(other);
  XB_ASSERT_OK(deleteRow(other, 3));
  // Both calls run on the deleted row before the loop starts, and each must report failure by
  // itself.
  for (const xb::Status& s : {setField(month, 3, "D01", "1"), normalizeAndRecount(month, 3)})
    EXPECT_FALSE(s.isOk());
  // A deleted record can still be reached by its number, which lets the test see that "1" was not
  // written.
  ASSERT_TRUE(other.goTo(3).isOk());
  EXPECT_TRUE(other.getTrimmed("D01").empty());
}

// Two PCs open a month nobody opened yet at the same moment and fill it.
TEST(AttendanceTwoPc, OpeningANewMonthAtOnceMakesOneFileWithEachDriverOnce) {
  AttendanceFolder f;
  const char* names[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차"};
  for (int i = 0; i < 10; ++i) f.addDriver(i + 1, names[i]);
  for (int round = 0; round < 3; ++round) {
    // Gives 202701 to 202703, a new month each round, so both processes meet a month without a
    // table every time.
    const std::string month = "20270" + std::to_string(round + 1);
    std::vector<pid_t> pcs;
    for (int pc = 0; pc < 2; ++pc) {
      const pid_t pid = fork();
      if (pid == 0) {
        // Opened after the fork, so each process has its own file handles; handles inherited from
        // the parent would be shared.
        xb::Table t, drivers;
        // _exit skips the destructors and exit handlers copied from the parent. The codes 1 to 4
        // name the step that failed.
        if (!DRNTableOpen(drivers, f.dir.path()).isOk()) _exit(1);
        if (!DRMONTableOpen(t, month, f.dir.path()).isOk()) _exit(2);
        t.setOrder("DRMON02");
        if (!t.goTop().isOk()) _exit(3);
        // Both processes can find the table empty at the same moment, so the check here doesn't
        // prevent doubles; addMissingDrivers has to.
        if (t.eof() && !attendance::addMissingDrivers(t, drivers).isOk()) _exit(4);
        _exit(0);
      }
      pcs.push_back(pid);
    }
    for (pid_t pid : pcs) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    }
    xb::Table t;
    f.openMonth(t, month.c_str());
    const std::vector<std::string> rows = AttendanceFolder::names(t);
    EXPECT_EQ(rows.size(), 10u) << month;
    // Ten rows alone could hide one driver missing and another doubled; ten different names rule
    // that out.
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), 10u) << month;
  }
  int dbfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir / "MONTH"))
    dbfs += entry.path().extension() == ".DBF";
  EXPECT_EQ(dbfs, 4);  // the template and the three months, nothing left over
}

}  // namespace
