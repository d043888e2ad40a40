// Cancel and restore: the reception, the driver's month row and the counts.
#include "ReceptionFixture.h"
#include "data/tables/AttendanceTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "platform/table/RowEdit.h"

// Checks that cancelReception and restoreReception keep the reception, the driver's month row and
// the day's counts in step. addReceptions stores a waiting and a driving reception, and its
// argument sets DRD45, which decides the month day a cancel takes the trip from. addMonthRow fills
// that day before the cancel, and monthDay reads it afterwards. Both calls take the desk's view
// from loaded(), which has to be read again once a restore has changed the number.
class ReceptionCancelTest : public ReceptionFixture {
 protected:
  // Reception 1: waiting; reception 2: 박기사 driving (fare 15,000 + 2,000),
  // posted to his month row of `posted` (DRD45).
  void addReceptions(int64_t posted) {
    // A blank DRD20 means not cancelled, so this row counts as waiting.
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string("2612100001")},
                   {"DRD20", std::string(" ")},
                   {"DRD07", std::string("10:00")}});
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string("2612100002")},
                   {"DRD10", cp("박기사")},
                   {"DRD11", int64_t(15000)},
                   {"DRD24", int64_t(2000)},
                   {"DRD16", std::string(kDate)},
                   {"DRD45", posted}});
    DayCounts c;
    // Read once both rows are in, so the tests start from one waiting, one driving and none
    // cancelled.
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  }
  // The day starts with 3 trips and 50000, enough for a full take-back to show without reaching
  // zero.
  void addMonthRow(const char* yyyymm, const char* day) {
    xb::Table month;
    XB_ASSERT_OK(DRMONTableOpen(month, yyyymm, dir.path()));
    addRow(month, {{"DRMON02", cp("박기사")},
                   {std::string("D") + day + "A", cp("09:15 역전->시청")},
                   {std::string("D") + day + "C", int64_t(3)},
                   {std::string("D") + day + "D", int64_t(50000)}});
  }
  // Opens the table anew, so the values come from what the cancel stored and not from an older
  // handle.
  std::array<int64_t, 2> monthDay(const char* yyyymm, const char* day) {
    xb::Table month;
    EXPECT_TRUE(DRMONTableOpen(month, yyyymm, dir.path()).isOk());
    EXPECT_TRUE(month.goTo(1).isOk());
    return {month.getInt(std::string("D") + day + "C"), month.getInt(std::string("D") + day + "D")};
  }
  LoadedReception loaded(uint32_t recNo) {
    return {recNo, drd(recNo, "DRD04"), drd(recNo, "DRD30")};
  }
};

TEST_F(ReceptionCancelTest, CancellingAWaitingReception) {
  addReceptions(0);
  // The blanks in front of the reason are not stored, as DRD21 shows below.
  XB_ASSERT_OK(cancelReception(t, loaded(1), cp("  고객 변심")));
  EXPECT_EQ(drd(1, "DRD20"), "Y");
  EXPECT_EQ(drd(1, "DRD07"), "");
  EXPECT_EQ(drd(1, "DRD21"), cp("고객 변심"));
  EXPECT_EQ(drd(1, "DRD33"), cp("취소자료"));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 1}));
}

// DRD45 0: the reception's own day; a date: that day; -1: nowhere.
struct PostedCase {
  int64_t posted;
  const char* month;
  const char* day;
  std::array<int64_t, 2> after;  // trips and amount of that day
};

class ReceptionCancelPostedTest : public ReceptionCancelTest,
                                  public ::testing::WithParamInterface<PostedCase> {};

TEST_P(ReceptionCancelPostedTest, TheTripIsTakenBackFromTheDayItWasPostedTo) {
  const PostedCase& c = GetParam();
  addReceptions(c.posted);
  addMonthRow(c.month, c.day);
  XB_ASSERT_OK(cancelReception(t, loaded(2), cp("취소")));
  EXPECT_EQ(monthDay(c.month, c.day), c.after);
  EXPECT_EQ(drd(2, "DRD16"), "");
  // The driving row moved to cancelled; the waiting one is not touched.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 1}));
}

// Reception 2 is worth 15000 + 2000 = 17000, so a take-back leaves 2 trips and 50000 - 17000 =
// 33000. The January case shows that the month table also comes from DRD45 and not from the
// reception's date; with -1 the day keeps its 3 and 50000.
INSTANTIATE_TEST_SUITE_P(Posted, ReceptionCancelPostedTest,
                         ::testing::Values(PostedCase{0, "202612", "10", {2, 33000}},
                                           PostedCase{20261211, "202612", "11", {2, 33000}},
                                           PostedCase{20270101, "202701", "01", {2, 33000}},
                                           PostedCase{-1, "202612", "10", {3, 50000}}));

TEST_F(ReceptionCancelTest, NoReasonNoCancel) {
  addReceptions(0);
  // Blanks alone count as no reason, and the refusal comes before anything is written.
  for (const char* reason : {"", "   "}) {
    const xb::Status st = cancelReception(t, loaded(1), reason);
    EXPECT_EQ(st.message(), QString::fromUtf8(kNoReasonMessage));
  }
  EXPECT_EQ(drd(1, "DRD20"), "");
}

TEST_F(ReceptionCancelTest, ACancelOnAStaleViewIsTold) {
  addReceptions(0);
  // Read once and used for both cancels. Its date and number still match the row, so the second
  // refusal comes from the cancel mark, and the row is not counted as cancelled twice.
  const LoadedReception first = loaded(1);
  XB_ASSERT_OK(cancelReception(t, first, cp("취소")));
  EXPECT_EQ(cancelReception(t, first, cp("취소")).message(),
            QString::fromUtf8(kAlreadyCancelledMessage));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 1}));
}

TEST_F(ReceptionCancelTest, RestoreNumbersTheReceptionOnTheOperatingDay) {
  addReceptions(0);
  // This was the driving reception; the restore drops its driver, so it comes back as waiting.
  XB_ASSERT_OK(cancelReception(t, loaded(2), cp("취소")));
  std::string number;
  // A day without receptions yet: the restored form.
  XB_ASSERT_OK(restoreReception(t, loaded(2), "2026.12.11", "23:05", &number));
  // Made from the operating date 2026.12.11: month 12, "-A", day 11 and the counter 0001.
  EXPECT_EQ(number, "12-A110001");
  EXPECT_EQ(drd(2, "DRD30"), "12-A110001");
  EXPECT_EQ(drd(2, "DRD10"), "");
  EXPECT_EQ(drd(2, "DRD20"), "");
  EXPECT_EQ(drd(2, "DRD15"), "23:05");
  EXPECT_EQ(drd(2, "DRD33"), cp("취소복구"));
  // The number follows the operating day, but the reception keeps its own date.
  EXPECT_EQ(drd(2, "DRD04"), kDate);
  // Counted on its own date: cancelled back to waiting.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{2, 0, 0}));

  // On a day with receptions it follows the highest.
  XB_ASSERT_OK(cancelReception(t, loaded(1), cp("취소")));
  XB_ASSERT_OK(restoreReception(t, loaded(1), kDate, "23:06", &number));
  // Reception 2 gave up 2612100002 when it was renumbered above. The highest number left on this
  // day is therefore 2612100001, this reception's own, and the next is 2612100002 again.
  EXPECT_EQ(number, "2612100002");
  // The view is read anew and matches the row, so the refusal is due to the row no longer being
  // cancelled.
  EXPECT_EQ(restoreReception(t, loaded(1), kDate, "23:07", &number).message(),
            QString::fromUtf8(kNotCancelledMessage));
}
