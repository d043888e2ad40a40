// The driver board's rules: who is listed, the activity time with its
// leading blank and the dispatch order it gives, state changes by the
// whole name, and the day's recount from the receptions.
#include <QTime>

#include "AttendanceFixture.h"
#include "data/tables/TripTables.h"
#include "dispatch/attendance/AttendanceMonth.h"
#include "dispatch/attendance/DriverBoard.h"

namespace {

// Tests the driver board's functions on a month table with four drivers and a table of receptions.
// Changes go through the fixture's month table, while field() opens the file anew and so reads
// what was really stored. The day in kDate has to agree with the D12 columns and with the "12"
// handed to the functions.
const char* const kDate = "2026.12.12";

class DriverBoardTest : public ::testing::Test {
 protected:
  AttendanceFolder f;
  xb::Table month, drd;

  void SetUp() override {
    f.openMonth(month);
    const struct {
      const char* name;
      const char* status;
    } rows[] = {{"강기사", ""}, {"김철수", "지"}, {"정기사", "결"}, {"최기사", ""}};
    // Only day 12 gets a status, so for another day's filter nobody is absent.
    for (const auto& r : rows) addRow(month, {{"DRMON02", cp(r.name)}, {"D12", cp(r.status)}});
    XB_ASSERT_OK(DRDTableCreate(f.dir / "DRD.DBF"));
    XB_ASSERT_OK(DRDTableOpen(drd, f.dir.path()));
  }
  std::string field(const char* name, const char* field) {
    xb::Table t;
    f.openMonth(t);
    EXPECT_TRUE(seekName(t, name));
    // Not trimmed, so the tests can check leading blanks and fields that were never written.
    return t.getString(field);
  }
  // Walks the rows and compares whole names, so 김 doesn't stop at 김철수. On success t stays on the
  // row found, and callers read from there.
  static bool seekName(xb::Table& t, const char* name) {
    t.setOrder("DRMON02");
    for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip())
      if (t.getTrimmed("DRMON02") == cp(name)) return true;
    return false;
  }
  // A blank mark means a live reception, "C" a cancelled one.
  void addReception(const char* date, const char* driver, int64_t fare, int64_t extra,
                    const char* cancelled = " ") {
    addRow(drd, {{"DRD04", std::string(date)},
                 {"DRD10", cp(driver)},
                 {"DRD11", fare},
                 {"DRD24", extra},
                 {"DRD20", std::string(cancelled)}});
  }
};

TEST(DriverBoardTime, TheActivityTimeHasItsLeadingBlankAtMidnightAndFromNineOn) {
  // A blank sorts before a digit, so " 21:05" comes ahead of "02:10" and a night's work keeps its
  // order past midnight. Exactly 00:00 still gets the blank; 00:01 no longer does.
  const struct {
    QTime time;
    const char* stored;
  } cases[] = {{QTime(21, 5), " 21:05"}, {QTime(2, 10), "02:10"}, {QTime(0, 0), " 00:00"},
               {QTime(0, 1), "00:01"},   {QTime(8, 59), "08:59"}, {QTime(9, 0), " 09:00"}};
  for (const auto& c : cases) EXPECT_EQ(board::activityTime(c.time), c.stored);
}

TEST_F(DriverBoardTest, AnAbsentDriverIsHiddenALateOneListed) {
  // 정기사 has 결 on the 12th and drops out; 김철수 with 지 stays.
  XB_ASSERT_OK(month.setFilter(board::dayFilter("12")));
  EXPECT_EQ(AttendanceFolder::names(month),
            (std::vector<std::string>{cp("강기사"), cp("김철수"), cp("최기사")}));
  XB_ASSERT_OK(month.setFilter(board::dayFilter("13")));
  EXPECT_EQ(AttendanceFolder::names(month).size(), 4u);
}

TEST_F(DriverBoardTest, WaitingStampsTheTimeSoTheSmallHoursSortAfterTheEvening) {
  XB_ASSERT_OK(
      board::setDriverState(month, cp("최기사"), "12", board::DriverState::Waiting, QTime(2, 10)));
  XB_ASSERT_OK(
      board::setDriverState(month, cp("강기사"), "12", board::DriverState::Waiting, QTime(21, 5)));
  XB_ASSERT_OK(
      board::setDriverState(month, cp("김철수"), "12", board::DriverState::Driving, QTime(22, 0)));
  // Six characters cover the time and its possible leading blank; "02:10" has none, so a padding
  // blank follows it.
  EXPECT_EQ(field("최기사", "D12A").substr(0, 6), "02:10 ");
  EXPECT_EQ(field("강기사", "D12A").substr(0, 6), " 21:05");
  EXPECT_EQ(field("김철수", "D12M"), "D");
  EXPECT_EQ(field("김철수", "D12A").substr(0, 6), std::string(6, ' '));  // driving keeps it
  // The dispatch order: waiting before driving, then by the activity time.
  month.setOrder("D12A");
  XB_ASSERT_OK(month.setFilter(board::dayFilter("12")));
  std::vector<std::string> order;
  for (xb::Status s = month.goTop(); s && !month.eof(); s = month.skip())
    order.push_back(month.getTrimmed("DRMON02"));
  // 김철수 has a blank activity time, which would sort first by time alone; his driving state puts
  // him last.
  EXPECT_EQ(order, (std::vector<std::string>{cp("강기사"), cp("최기사"), cp("김철수")}));

  XB_ASSERT_OK(
      board::setDriverState(month, cp("강기사"), "12", board::DriverState::Returned, QTime(23, 0)));
  EXPECT_EQ(field("강기사", "D12M"), "R");
}

TEST_F(DriverBoardTest, AShortNameNeverLandsOnALongerOnesRow) {
  // 김 has no row here. Both calls still succeed, and the row of 김철수, whose name begins the same
  // way, must stay as it was.
  XB_ASSERT_OK(
      board::setDriverState(month, cp("김"), "12", board::DriverState::Driving, QTime(10, 0)));
  XB_ASSERT_OK(board::storeDriverDayTotals(month, cp("김"), "12", 5, 50000));
  EXPECT_EQ(field("김철수", "D12M"), " ");
  EXPECT_EQ(field("김철수", "D12C"), std::string(10, ' '));  // never written
}

TEST_F(DriverBoardTest, TheRecountTakesTheDaysLiveReceptionsPerDriver) {
  // 최기사 has totals but gets no reception below, so 7 and 70000 must outlast the recount.
  XB_ASSERT_OK(board::storeDriverDayTotals(month, cp("최기사"), "12", 7, 70000));
  addReception(kDate, "강기사", 15000, 1000);
  addReception(kDate, "김철수", 9000, 0);
  addReception(kDate, "강기사", 20000, 0, "C");  // cancelled
  addReception(kDate, "강기사", 12000, 500);
  addReception("2026.12.11", "강기사", 99000, 0);  // another day
  addReception(kDate, "", 5000, 0);                // no driver yet
  addReception(kDate, "박기사", 5000, 0);          // no month row: left alone
  XB_ASSERT_OK(board::recountDay(drd, month, kDate));
  // For 강기사 the recount adds fare and extra of two receptions: 15000 + 1000 + 12000 + 500 = 28500.
  // The cancelled 20000 and the other day's 99000 are left out.
  const struct {
    const char* name;
    int64_t count, amount;
  } want[] = {{"강기사", 2, 28500}, {"김철수", 1, 9000}, {"최기사", 7, 70000}};
  xb::Table t;
  f.openMonth(t);
  for (const auto& w : want) {
    ASSERT_TRUE(seekName(t, w.name));
    EXPECT_EQ(t.getInt("D12C"), w.count) << w.name;
    EXPECT_EQ(t.getInt("D12D"), w.amount) << w.name;
  }
  // The caller's reception table must come back without a filter, or later reads would miss rows.
  EXPECT_TRUE(drd.filter().empty());
}

TEST_F(DriverBoardTest, WithoutReceptionsOfTheDayTheRecountChangesNothing) {
  XB_ASSERT_OK(board::storeDriverDayTotals(month, cp("강기사"), "12", 3, 30000));
  // The only reception belongs to the day before, so the stored 3 must stay rather than fall to 0.
  addReception("2026.12.11", "강기사", 15000, 0);
  XB_ASSERT_OK(board::recountDay(drd, month, kDate));
  // The count is right-aligned in a field ten characters wide.
  EXPECT_EQ(field("강기사", "D12C"), std::string(9, ' ') + "3");
  // A date that holds a quote is text, never part of the filter.
  XB_ASSERT_OK(board::recountDay(drd, month, "\" .or. .T. .or. \""));
  EXPECT_EQ(field("강기사", "D12C"), std::string(9, ' ') + "3");
}

}  // namespace
