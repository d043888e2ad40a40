// Driver assignment's writes: stamps, counts, month rows and the reception.
#include "ReceptionFixture.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DriverTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/DriverAssignment.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "platform/table/RowEdit.h"

// Checks what assignDriver writes to the reception, the driver's record, his month row and the
// day's counts, and what it takes back when a reception changes driver. SetUp stores two drivers
// and a waiting reception; a test adds the month tables it needs before assigning, because without
// a row there is nothing to post to. assign() works on reception 1 and takes its starting state
// just before the write, as if nothing had changed while the picker was open. DRD45 links the
// later steps: it keeps the day a trip was posted to, which a reassignment or cancel then reads.
class DriverAssignmentTest : public ReceptionFixture {
 protected:
  static constexpr const char* kNow = "10:30";

  void SetUp() override {
    ReceptionFixture::SetUp();
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn, {{"DRN01", std::string("         1")},
                 {"DRN03", cp("박기사")},
                 {"DRN06", std::string("010-5555-0001")},
                 {"DRN40", int64_t(20)}});
    addRow(drn, {{"DRN01", std::string("         2")},
                 {"DRN03", cp("이기사")},
                 {"DRN06", std::string("010-5555-0002")},
                 {"DRN40", int64_t(15)}});
    // Reception 1 of kDate: waiting, 09:15, fare 25,000 + 5,000.
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string("2612100001")},
                   {"DRD15", std::string("09:15")},
                   {"DRD06", cp("역전")},
                   {"DRD08", cp("시청")},
                   {"DRD11", int64_t(25000)},
                   {"DRD24", int64_t(5000)}});
    DayCounts c;
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  }
  // The order of the rows matters, since monthDay() finds them by record number. The third name
  // begins like the first, which shows whether a driver is matched by his whole name or by its
  // beginning.
  void addMonthRows(const char* yyyymm) {
    xb::Table month;
    XB_ASSERT_OK(DRMONTableOpen(month, yyyymm, dir.path()));
    addRow(month, {{"DRMON02", cp("박기사")}});
    addRow(month, {{"DRMON02", cp("이기사")}});
    addRow(month, {{"DRMON02", cp("박기사님")}});
  }
  // Day `day` of driver row `row` (1 박기사, 2 이기사, 3 박기사님): text, trips, amount.
  std::tuple<std::string, int64_t, int64_t> monthDay(const char* yyyymm, uint32_t row,
                                                     const char* day) {
    xb::Table month;
    EXPECT_TRUE(DRMONTableOpen(month, yyyymm, dir.path()).isOk());
    EXPECT_TRUE(month.goTo(row).isOk());
    // Day "10" gives the fields D10A for the text, D10C for the trips and D10D for the amount.
    const std::string d = std::string("D") + day;
    return {month.getTrimmed(d + "A"), month.getInt(d + "C"), month.getInt(d + "D")};
  }
  // The date and time of the driver's last assignment; both are empty when he has none or it was
  // taken back.
  std::pair<std::string, std::string> stamp(uint32_t row) {
    EXPECT_TRUE(drn.goTo(row).isOk());
    return {drn.getTrimmed("DRN21"), drn.getTrimmed("DRN22")};
  }
  PickedDriver pick(const char* name, const char* number) {
    PickedDriver p;
    p.name = cp(name);
    p.number = number;
    // A number containing a 1 gets 20 percent and others get 15, the same as DRN40 of the two
    // stored drivers.
    p.depositPercent = std::string(number).find('1') != std::string::npos ? 20 : 15;
    p.minutes = 15;
    return p;
  }
  xb::Status assign(const PickedDriver& p, const char* operatingDate = kDate,
                    AssignmentOutcome* outcome = nullptr) {
    EXPECT_TRUE(t.drd.goTo(1).isOk());
    AssignmentOutcome local;
    // The outcome is optional for the tests but not for assignDriver, so a local one takes its
    // place.
    return assignDriver(t, drn, settings, assignmentStartOf(t.drd), p, operatingDate, kNow,
                        outcome ? outcome : &local);
  }

  xb::Table drn;
  ReceptionSettings settings;
};

TEST_F(DriverAssignmentTest, AFirstAssignmentWritesEveryRecord) {
  addMonthRows("202612");
  AssignmentOutcome out;
  XB_ASSERT_OK(assign(pick("박기사", "         1"), kDate, &out));
  EXPECT_TRUE(out.written);
  EXPECT_TRUE(out.posted);
  EXPECT_EQ(out.mobile, "010-5555-0001");
  EXPECT_EQ(drd(1, "DRD10"), cp("박기사"));
  EXPECT_EQ(drd(1, "DRD05"), kNow);
  EXPECT_EQ(drd(1, "DRD16"), kDate);
  EXPECT_EQ(drdInt(1, "DRD44"), 15);
  // The posted day is kept as a plain number: 2026.12.10 becomes 20261210.
  EXPECT_EQ(drdInt(1, "DRD45"), 20261210);
  EXPECT_EQ(drdInt(1, "DRD14"), 0);  // deposit rule "1" is not the assignment's
  EXPECT_EQ(stamp(1), (std::pair<std::string, std::string>{kDate, kNow}));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));
  // One trip of 25000 + 5000 = 30000. The text starts with a blank because 09:15 is not in the
  // small hours.
  EXPECT_EQ(monthDay("202612", 1, "10"),
            (std::tuple<std::string, int64_t, int64_t>{cp(" 09:15 역전->시청"), 1, 30000}));
  // The longer name that begins the same stays untouched.
  EXPECT_EQ(std::get<1>(monthDay("202612", 3, "10")), 0);
}

TEST_F(DriverAssignmentTest, ReassigningTakesTheTripBackFromTheDayItWasPostedTo) {
  addMonthRows("202612");
  // The reception is dated the 10th but assigned on the 11th, so the trip goes to the 11th and
  // DRD45 has to remember that.
  XB_ASSERT_OK(assign(pick("박기사", "         1"), "2026.12.11"));
  EXPECT_EQ(drdInt(1, "DRD45"), 20261211);
  XB_ASSERT_OK(assign(pick("이기사", "         2"), "2026.12.12"));
  // The take-back follows DRD45 to the 11th; taking it from the reception's own day would leave
  // one trip and 30000 standing there.
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "11")), 0);
  EXPECT_EQ(std::get<2>(monthDay("202612", 1, "11")), 0);
  EXPECT_EQ(std::get<1>(monthDay("202612", 2, "12")), 1);
  EXPECT_EQ(drdInt(1, "DRD45"), 20261212);
  // The first driver loses his stamp along with the trip, and the second gets one with the new
  // date.
  EXPECT_EQ(stamp(1), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(stamp(2).first, "2026.12.12");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));  // counted once
}

TEST_F(DriverAssignmentTest, ReassigningTheSameDriverLeavesHisDayAsItWas) {
  addMonthRows("202612");
  XB_ASSERT_OK(assign(pick("박기사", "         1")));
  XB_ASSERT_OK(assign(pick("박기사", "         1")));
  // A second posting without a matching take-back would show 2 trips and 60000 here.
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "10")), 1);
  EXPECT_EQ(std::get<2>(monthDay("202612", 1, "10")), 30000);
  EXPECT_EQ(stamp(1).first, kDate);
}

TEST_F(DriverAssignmentTest, ATakeBackNeverGoesBelowZero) {
  addMonthRows("202612");
  XB_ASSERT_OK(assign(pick("박기사", "         1")));
  {
    xb::Table month;
    XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
    XB_ASSERT_OK(month.goTo(1));
    xb::RowEdit row(month);
    // Someone else lowered the day in the meantime: taking back one trip of 30000 from 0 and 1000
    // would give -1 and -29000, so both values have to stop at 0.
    XB_ASSERT_OK(month.setInt("D10C", 0));
    XB_ASSERT_OK(month.setInt("D10D", 1000));
    XB_ASSERT_OK(row.commit());
  }
  XB_ASSERT_OK(assign(pick("이기사", "         2")));
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "10")), 0);
  EXPECT_EQ(std::get<2>(monthDay("202612", 1, "10")), 0);
}

TEST_F(DriverAssignmentTest, AReOrderRestoresTheRowAndCountsItOnceWithoutASecondTakeBack) {
  addMonthRows("202612");
  XB_ASSERT_OK(assign(pick("박기사", "         1")));
  // The braces build the desk's view of the row: record number, date and reception number, which
  // must match what is stored.
  XB_ASSERT_OK(cancelReception(t, {1, kDate, "2612100001"}, cp("취소")));
  // The cancel has already taken the trip back, so the new order below just posts it again and
  // moves the count from cancelled to driving.
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "10")), 0);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 0, 1}));
  XB_ASSERT_OK(assign(pick("박기사", "         1")));
  EXPECT_EQ(drd(1, "DRD20"), "");
  EXPECT_EQ(drd(1, "DRD33"), cp("취소복구"));
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "10")), 1);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));
}

TEST_F(DriverAssignmentTest, TheCancelTakesTheTripFromTheDayTheAssignmentPostedTo) {
  addMonthRows("202612");
  XB_ASSERT_OK(assign(pick("박기사", "         1"), "2026.12.11"));
  XB_ASSERT_OK(cancelReception(t, {1, kDate, "2612100001"}, cp("취소")));
  // The reception is dated the 10th, but its trip stands on the 11th, so the cancel has to go by
  // DRD45.
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "11")), 0);
}

TEST_F(DriverAssignmentTest, NoPostingOutsideTheOperatingMonthOrWithoutARow) {
  addMonthRows("202701");
  AssignmentOutcome out;
  // The reception is dated in December and the operating date is in January, so the trip is not
  // posted, although the January table has a row for this driver. The reception itself is still
  // written.
  XB_ASSERT_OK(assign(pick("박기사", "         1"), "2027.01.02", &out));
  EXPECT_FALSE(out.posted);
  EXPECT_EQ(drdInt(1, "DRD45"), -1);
  EXPECT_EQ(std::get<1>(monthDay("202701", 1, "02")), 0);
  EXPECT_EQ(drd(1, "DRD10"), cp("박기사"));

  // A driver with no month row: nothing posted, the rest written.
  addMonthRows("202612");
  // The number 9 is in no driver record either, so the mobile stays empty while the name still
  // goes into the reception.
  XB_ASSERT_OK(assign(pick("최기사", "         9"), kDate, &out));
  EXPECT_FALSE(out.posted);
  EXPECT_EQ(out.mobile, "");
  EXPECT_EQ(drd(1, "DRD10"), cp("최기사"));
}

TEST_F(DriverAssignmentTest, NoDriverChosenChangesNothing) {
  AssignmentOutcome out;
  // An empty PickedDriver is no error: the status is ok, written stays false and the reception
  // goes on waiting.
  XB_ASSERT_OK(assign(PickedDriver{}, kDate, &out));
  EXPECT_FALSE(out.written);
  EXPECT_EQ(drd(1, "DRD10"), "");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 0}));
}

TEST_F(DriverAssignmentTest, AnotherPcsChangeSinceThePickerOpenedIsToldAndNothingWritten) {
  addMonthRows("202612");
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  // Taken before the other change, as it would be when the picker opens; assign() cannot be used
  // here because it would take a fresh state.
  const AssignmentStart start = assignmentStartOf(t.drd);
  {
    // A second set of handles on the same tables plays the other PC. The scope closes them before
    // the assignment starts.
    ReceptionTables other;
    reopen(other);
    XB_ASSERT_OK(other.drd.goTo(1));
    xb::RowEdit row(other.drd);
    XB_ASSERT_OK(other.drd.setString("DRD10", cp("이기사")));
    XB_ASSERT_OK(row.commit());
  }
  AssignmentOutcome out;
  const xb::Status s =
      assignDriver(t, drn, settings, start, pick("박기사", "         1"), kDate, kNow, &out);
  ASSERT_FALSE(s.isOk());
  // The stored driver no longer equals the one in start, so the assignment stops before its first
  // write: month row, driver stamp and counts are all as they were.
  EXPECT_EQ(s.message(), QString::fromUtf8(kAssignmentChangedMessage));
  EXPECT_EQ(drd(1, "DRD10"), cp("이기사"));
  EXPECT_EQ(std::get<1>(monthDay("202612", 1, "10")), 0);
  EXPECT_EQ(stamp(1).first, "");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 0}));
}

// 777 is the deposit already on the reception, which is returned when the rule is not "4" or the
// fare is 0. Otherwise it is the fare times the percentage: 25000 at 15 gives 3750, or 3000 when
// truncated to whole thousands, while 5000 is unchanged by truncation.
TEST(AssignmentDeposit, RuleFourTakesTheDriversPercentageOfTheFare) {
  struct Case {
    const char* type;
    bool truncate;
    int64_t fare, percent, expected;
  } cases[] = {{"4", false, 25000, 20, 5000}, {"4", true, 25000, 20, 5000},
               {"4", false, 25000, 15, 3750}, {"4", true, 25000, 15, 3000},
               {"4", false, 410, 30, 123},    {"4", false, 0, 20, 777},
               {"1", false, 25000, 20, 777}};
  for (const Case& c : cases) {
    ReceptionSettings s;
    s.depositType = c.type;
    s.truncateDeposit = c.truncate;
    EXPECT_EQ(assignmentDeposit(s, c.fare, c.percent, 777), c.expected)
        << c.type << " " << c.fare << " " << c.percent;
  }
}
