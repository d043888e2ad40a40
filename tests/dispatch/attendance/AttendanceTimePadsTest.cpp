// The time pads: what a cell loads, the defaults a pad click gives the
// other part, and that pads do nothing without a day selected.
#include <gtest/gtest.h>

#include "dispatch/attendance/AttendanceTimePads.h"

namespace {

using attendance::Stamp;
using attendance::TimePads;

// Drives TimePads without a window. select loads the two stored times of a day column, pickHour
// and pickMinute replace one part of one time, and display gives the text shown. Without a valid
// day column the picks return false and change nothing.
TEST(AttendanceTimePads, APadClickGivesTheMissingPartItsDefault) {
  // A missing hour becomes 12 for both times. A missing minute becomes 00 for check-in but 12 for
  // check-out, so "18" alone shows 18:12. Parts already stored stay: 07 on 08:30 gives 07:30.
  const struct {
    const char *storedIn, *storedOut;
    Stamp which;
    bool hour;
    const char* pad;
    const char *shownIn, *shownOut;
  } clicks[] = {
      {"", "", Stamp::CheckIn, true, "09", "09:00", "  :  "},
      {"", "", Stamp::CheckIn, false, "30", "12:30", "  :  "},
      {"", "", Stamp::CheckOut, true, "18", "  :  ", "18:12"},
      {"", "", Stamp::CheckOut, false, "40", "  :  ", "12:40"},
      {"08:30", "19:10", Stamp::CheckIn, true, "07", "07:30", "19:10"},
      {"08:30", "19:10", Stamp::CheckOut, false, "00", "08:30", "19:00"},
  };
  for (const auto& c : clicks) {
    TimePads pads;
    pads.select("D05", c.storedIn, c.storedOut);
    EXPECT_TRUE(c.hour ? pads.pickHour(c.which, c.pad) : pads.pickMinute(c.which, c.pad));
    EXPECT_EQ(pads.time(Stamp::CheckIn).display(), c.shownIn) << c.pad;
    EXPECT_EQ(pads.time(Stamp::CheckOut).display(), c.shownOut) << c.pad;
  }
}

TEST(AttendanceTimePads, OnlyADayColumnTakesPadsAndNamesItsTimeFields) {
  TimePads pads;
  // D32 is past the last day and D5 lacks its second digit, so neither counts as a day column.
  for (const char* field : {"DRMON02", "DRMON03", "D32", "D5", ""}) {
    pads.select(field, "08:30", "18:00");
    EXPECT_FALSE(pads.daySelected()) << field;
    EXPECT_FALSE(pads.pickHour(Stamp::CheckIn, "09"));
    // The stored 08:30 passed to select is not shown either.
    EXPECT_EQ(pads.time(Stamp::CheckIn).display(), "  :  ");
  }
  pads.select("D31", "08:30", "");
  EXPECT_TRUE(pads.time(Stamp::CheckIn).isSet());
  EXPECT_FALSE(pads.time(Stamp::CheckOut).isSet());
  EXPECT_EQ(pads.timeField(Stamp::CheckIn), "D31S");
  EXPECT_EQ(pads.timeField(Stamp::CheckOut), "D31E");
  // An empty stored text clears the time without a new select.
  pads.setStored(Stamp::CheckIn, "");
  EXPECT_EQ(pads.time(Stamp::CheckIn).display(), "  :  ");
}

}  // namespace
