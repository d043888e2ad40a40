// Drawing the card: the customer's trips by number and by telephone, the
// referral sum, a customer without statistics row, an empty table, and
// seeking a number.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/card/CustomerCard.h"

using namespace cardtest;

namespace {

// Draws the card for the row the customer table stands on and checks what CardView collects from
// the trip and statistics tables. The lists in the view hold record numbers, so the order in which
// a test adds its rows decides the expected values. addCustomer leaves the table on the new row,
// which is why the tests can draw without seeking first.
TEST(CustomerCard, DrawsTripsByNumberAndTelephoneOldestFirst) {
  CardFolder f;
  addTrip(f.tables.drh, 1, "2024.05.01");                  // 1
  addTrip(f.tables.drh, 0, "2024.05.02", "01012345678");   // 2 by mobile
  addTrip(f.tables.drh, 2, "2024.05.03");                  // 3 someone else
  addTrip(f.tables.drh, 0, "2024.05.04", "025551234");     // 4 by telephone
  addTrip(f.tables.drh, 0, "2024.05.05", "010123456789");  // 5 a longer number
  // Starts with all the digits of the mobile number but is one longer, so a match on the beginning
  // alone would list it wrongly.
  addTrip(f.tables.drh, 1, "2024.04.30", "01012345678");   // 6 both ways, listed once
  addCustomer(f.tables.drm, 1, cp("김철수"), "010-1234-5678", " 02-555-1234");
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  ASSERT_TRUE(v.hasRow);
  // The order is that of the record numbers, not of the dates: trip 6 has the earliest day and
  // still comes last.
  EXPECT_EQ(v.trips, (std::vector<uint32_t>{1, 2, 4, 6}));
}

TEST(CustomerCard, ShortTelephonesListTripsByNumberOnly) {
  CardFolder f;
  addTrip(f.tables.drh, 0, "2024.05.02", "123");
  addTrip(f.tables.drh, 1, "2024.05.03");
  // Neither number has enough digits for a digit key, so trip 1 stays out although its digits
  // equal the telephone "123".
  addCustomer(f.tables.drm, 1, cp("김철수"), "01", "123");
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_EQ(v.trips, (std::vector<uint32_t>{2}));
}

TEST(CustomerCard, ReferralsAndTheirTripSum) {
  CardFolder f;
  // Records 1 and 2 name customer 1 as referrer, giving 4 + 5 = 9 trips. Record 3 belongs to
  // referrer 9, and the customer's own single trip is not part of the sum.
  addStats(f.tables.drs, 2, 4, 1);
  addStats(f.tables.drs, 3, 5, 1);
  addStats(f.tables.drs, 4, 7, 9);
  addStats(f.tables.drs, 1, 1);
  addCustomer(f.tables.drm, 1, cp("김철수"));
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_EQ(v.referrals, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(v.referralTrips, 9);
  EXPECT_TRUE(v.hasStats);
  EXPECT_EQ(v.stats.trips, 1);
}

TEST(CustomerCard, WithoutAStatisticsRowShowsBlanksNotTheNeighbours) {
  CardFolder f;
  addStats(f.tables.drs, 2, 40, 7);  // the soft seek's neighbour
  addCustomer(f.tables.drm, 1, cp("김철수"));
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_FALSE(v.hasStats);
  EXPECT_EQ(v.stats, CustomerStats());
}

TEST(CustomerCard, EmptyTableDrawsNothing) {
  CardFolder f;
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_FALSE(v.hasRow);
  EXPECT_EQ(v.position, 0u);
  EXPECT_EQ(v.count, 0u);
  EXPECT_TRUE(v.trips.empty());
  // A blank number is accepted without error even though there is no statistics row to correct.
  XB_EXPECT_OK(card.bumpTripCount("", 1));
}

TEST(CustomerCard, SeekMovesOnlyToAnExistingNumberAndKeepsTheOrder) {
  CardFolder f;
  addCustomer(f.tables.drm, 12, cp("가"));
  addCustomer(f.tables.drm, 3, cp("나"));
  f.tables.drm.setOrder("SLM01");
  CustomerCard card(f.tables);
  // The number is given without its padding and still finds the stored ten-place key. A failed
  // seek, as for 99 below, must leave the table on the row it had.
  EXPECT_TRUE(card.seekCustomerNumber("12"));
  EXPECT_EQ(f.tables.drm.recNo(), 1u);
  EXPECT_EQ(f.tables.drm.orderName(), "SLM01");
  EXPECT_FALSE(card.seekCustomerNumber("99"));
  EXPECT_EQ(f.tables.drm.recNo(), 1u);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_EQ(v.position, 1u);
  EXPECT_EQ(v.count, 2u);
}

TEST(CustomerCard, ProposedNumberAndTripCountCorrection) {
  CardFolder f;
  CustomerCard card(f.tables);
  std::string highest, next;
  XB_ASSERT_OK(card.proposeNumber(&highest, &next));
  EXPECT_EQ(highest, key(0));
  EXPECT_EQ(next, key(1));
  // Going from 999 to 1000 adds a digit. The proposal must follow the numeric value while keeping
  // the key ten places wide.
  addCustomer(f.tables.drm, 999, cp("가"));
  addStats(f.tables.drs, 999, 0);
  XB_ASSERT_OK(card.proposeNumber(&highest, &next));
  EXPECT_EQ(next, key(1000));
  XB_ASSERT_OK(card.bumpTripCount(key(999), -1));
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  // The correction is applied as given and does not stop at zero: 0 - 1 is stored as -1.
  EXPECT_EQ(v.stats.trips, -1);
}

}  // namespace
