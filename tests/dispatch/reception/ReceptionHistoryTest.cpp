// The caller's closed trips under the entry panel: by the telephone as a
// whole key, else by the customer number; typed text stays text.
#include "ReceptionFixture.h"
#include "data/tables/TripTables.h"
#include "dispatch/reception/ReceptionHistory.h"

namespace {

using ReceptionHistoryTest = ReceptionFixture;

TEST_F(ReceptionHistoryTest, TripsOfTheTelephoneOrElseOfTheCustomerOnTheLastOne) {
  const struct {
    const char* customer;
    const char* phone;
  } trips[] = {{"         7", "01012345678"},
               {"         7", "0311112222"},
               {"         8", "010123456789"},
               {"         7", "01012345678"}};
  int n = 0;
  for (const auto& trip : trips)
    addRow(t.drh, {{"DRH01", std::string(trip.customer)},
                   {"CID12", std::string(trip.phone)},
                   {"DRH06", "P" + std::to_string(++n)}});
  xb::Table history;
  XB_ASSERT_OK(DRHTableOpen(history, dir.path()));
  struct Case {
    const char* customer;
    const char* phone;
    bool shown;
    const char* last;
  } cases[] = {
      {"7", "010-1234-5678", true, "P4"},  // not 010123456789: a whole key
      {"7", "01", true, "P4"},             // too short: the customer's trips
      {"9", "02-999-9999", false, ""},
      {"", "", false, ""},
      {"7\" .or. .T. .or. \"", "", false, ""},
  };
  for (const Case& c : cases) {
    bool shown = true;
    XB_ASSERT_OK(showReceptionHistory(history, c.customer, c.phone, &shown));
    EXPECT_EQ(shown, c.shown) << c.customer << "|" << c.phone;
    if (shown) {
      EXPECT_EQ(history.getTrimmed("DRH06"), c.last) << c.customer << "|" << c.phone;
    } else {
      EXPECT_EQ(history.filter(), "") << c.customer << "|" << c.phone;
    }
  }
  bool shown = false;
  uint32_t count = 0;
  XB_ASSERT_OK(showReceptionHistory(history, "7", "01", &shown));
  XB_ASSERT_OK(history.countWhere(".T.", &count));
  EXPECT_EQ(count, 3u);
}

}  // namespace
