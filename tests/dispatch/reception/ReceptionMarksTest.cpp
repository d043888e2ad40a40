// The marks and the notice-time recompute.
#include "ReceptionFixture.h"
#include "dispatch/reception/ReceptionMarks.h"
#include "platform/table/RowEdit.h"

using ReceptionMarksTest = ReceptionFixture;

// A mark is addressed by record number, date and reception number together. True writes the sign
// and false blanks the field; once the row is deleted, the call returns the "gone" message.
TEST_F(ReceptionMarksTest, MarksGoToTheLoadedRowOnlyWhileItIsThere) {
  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD30", std::string("2612100001")}});
  const LoadedReception loaded{1, kDate, "2612100001"};
  XB_ASSERT_OK(setReceptionMark(t.drd, loaded, "DRD32", true));
  EXPECT_EQ(drd(1, "DRD32"), cp("◈"));
  XB_ASSERT_OK(setReceptionMark(t.drd, loaded, "DRD32", false));
  EXPECT_EQ(drd(1, "DRD32"), "");
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(row.remove());
  }
  EXPECT_EQ(setReceptionMark(t.drd, loaded, "DRD34", true).message(),
            QString::fromUtf8(kReceptionGoneMessage));
}

// With a lead of 30 minutes, 14:30 gives 14:00 and 00:10 wraps back to 23:40. The blank and the
// impossible time keep their old "00:00" and are not counted, which leaves three changes.
TEST_F(ReceptionMarksTest, EveryReservationOfTheDayGetsItsNoticeTime) {
  const char* reservations[] = {"14:30", "00:10", "  :  ", "25:70", "09:00"};
  for (const char* r : reservations)
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD07", std::string(r)},
                   {"DRD09", std::string("00:00")}});
  // A row of another day, whose notice time must stay blank.
  addRow(t.drd, {{"DRD04", std::string("2026.12.09")}, {"DRD07", std::string("10:00")}});
  int changed = 0;
  XB_ASSERT_OK(recomputeNoticeTimes(t.drd, kDate, 30, &changed));
  EXPECT_EQ(changed, 3);  // none skipped though each write moves its row in the tag
  EXPECT_EQ(drd(1, "DRD09"), "14:00");
  EXPECT_EQ(drd(2, "DRD09"), "23:40");
  EXPECT_EQ(drd(3, "DRD09"), "00:00");
  EXPECT_EQ(drd(4, "DRD09"), "00:00");
  EXPECT_EQ(drd(5, "DRD09"), "08:30");
  EXPECT_EQ(drd(6, "DRD09"), "");
}
