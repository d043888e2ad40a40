// The texts of assignment, text-message order and priority dispatch.
#include <gtest/gtest.h>

#include "../../support/TestText.h"
#include "dispatch/reception/DriverMessages.h"
#include "dispatch/reception/MonthPosting.h"

namespace {

// A known customer's trip with every optional part filled, which the tests copy and then blank or
// replace parts of. Several texts keep trailing blanks, as fixed-width fields do, so the expected
// messages also prove that these are trimmed. The fare is held both as text and as a number, with
// the extra apart from it.
TripFacts customerTrip() {
  TripFacts t;
  t.customerNo = "         7";
  t.name = cp("김철수    ");
  t.vehicle = cp("12가3456");
  t.from = cp("역전        ");
  t.fromDetail = cp("2번출구  ");
  t.to = cp("시청        ");
  t.receptionTime = "09:15";
  t.fareText = "25000";
  t.fare = 25000;
  t.extra = 5000;
  return t;
}

}  // namespace

// An unset tripNumber leaves the bracketed number out of the message altogether; what just names
// the case when it fails.
struct MessageCase {
  const char* what;
  bool newCaller;
  bool cancelled;
  bool blankName;
  std::optional<int64_t> tripNumber;
  const char* expected;  // UTF-8
};

class DriverMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(DriverMessageTest, TheDriversMessageFollowsTheRow) {
  const MessageCase& c = GetParam();
  TripFacts trip = customerTrip();
  // Ten blanks count as no customer number, and the message then announces a new caller with
  // "신규,".
  if (c.newCaller) trip.customerNo = "          ";
  trip.cancelled = c.cancelled;
  // An empty name or vehicle drops out together with its comma, so no empty place is left in the
  // text.
  if (c.blankName) trip.name = trip.vehicle = "";
  // The caller passes in the sum, here 25000 + 5000 = 30000; the function does not use the stored
  // fare text.
  EXPECT_EQ(driverMessage(trip, trip.fare + trip.extra, c.tripNumber), cp(c.expected)) << c.what;
}

// The prefixes have a fixed order: "재오더-" for a cancelled row, then "신규," for a new caller, then
// the trip number directly before the time. With all three the text begins "재오더-신규,[2]09:15".
INSTANTIATE_TEST_SUITE_P(
    Rows, DriverMessageTest,
    ::testing::Values(MessageCase{"customer", false, false, false, std::nullopt,
                                  "09:15,30000,김철수,(12가3456),역전 2번출구->시청"},
                      MessageCase{"trip number", false, false, false, 4,
                                  "[4]09:15,30000,김철수,(12가3456),역전 2번출구->시청"},
                      MessageCase{"new caller", true, false, true, std::nullopt,
                                  "신규,09:15,30000,역전 2번출구->시청"},
                      MessageCase{
                          "re-order of a new caller", true, true, false, 2,
                          "재오더-신규,[2]09:15,30000,김철수,(12가3456),역전 2번출구->시청"},
                      MessageCase{"re-order of a customer", false, true, true, std::nullopt,
                                  "재오더-09:15,30000,역전 2번출구->시청"}));

// Compared with the full message, this one leaves out the extra 5000, the name, the vehicle and
// the detail of the starting point.
TEST(DriverMessages, TheShortOrderTextCarriesTheStoredFareAndNoDetails) {
  TripFacts trip = customerTrip();
  EXPECT_EQ(shortDriverMessage(trip), cp("09:15,25000,역전->시청"));
}

TEST(DriverMessages, AShopTripQuotesTheShopAndFallsBackToItsTelephones) {
  TripFacts trip = customerTrip();
  trip.customerNo = "";
  trip.shopNo = "         3";
  ShopFacts shop;
  shop.name = cp("한빛호텔  ");
  shop.street = cp("중앙로 5 ");
  shop.phones[1] = "02-555-1234";  // SLM27B: the first long enough
  shop.phones[4] = "010-9999-8888";
  // The flag adds the trimmed street in brackets after the shop's name.
  EXPECT_EQ(withShop(shop, true, "m"), cp("업소:한빛호텔(중앙로 5),m"));
  EXPECT_EQ(withShop(shop, false, "m"), cp("업소:한빛호텔,m"));

  // The order is the contact, then the caller, then the shop's own telephones, passing over those
  // that are too short: "1234" gives way to the caller, and "55" gives way to the shop.
  struct Case {
    const char* contact;
    const char* caller;
    const char* expected;
  } cases[] = {{"010-1111-2222", "", "010-1111-2222"},
               {"1234", "031-777-6666", "031-777-6666"},
               {"", "55", "02-555-1234"}};
  for (const Case& c : cases) {
    trip.contact = c.contact;
    trip.caller = c.caller;
    EXPECT_EQ(shopCallback(trip, shop), c.expected) << c.contact;
  }
  shop.phones[1] = "";
  trip.contact = trip.caller = "";
  // With the second telephone empty too, the search goes on through the list to the fifth.
  EXPECT_EQ(shopCallback(trip, shop), "010-9999-8888");
}

// An empty phrase or zero points add nothing, not even a comma. The notice differs: its first part
// keeps its comma even when empty, so the text begins ",09:15".
TEST(DriverMessages, NoticePhraseAndPoints) {
  EXPECT_EQ(customerNotice("", "09:15", cp("시청 정문"), cp("박기사    ")),
            cp(",09:15,도착지:시청 정문,박기사기사가고객님을모십니다."));
  EXPECT_EQ(withPoints(true, 300, "n"), cp("누적포인트300점,n"));
  EXPECT_EQ(withPoints(true, 0, "n"), "n");
  EXPECT_EQ(withPoints(false, 300, "n"), "n");
  EXPECT_EQ(withPhrase("", "m"), "m");
  EXPECT_EQ(withPhrase(cp("급함"), "m"), cp("급함,m"));
  // The number is passed without hyphens. A fixed line is refused, and so is "0101", which begins
  // like a mobile number but is too short.
  for (auto [number, goes] : {std::pair{"01012345678", true}, std::pair{"0212345678", false},
                              std::pair{"0101", false}, std::pair{"", false}})
    EXPECT_EQ(noticeGoesByCom(number), goes) << number;
}

TEST(DriverMessages, PriorityDispatchTexts) {
  CallerFacts customer;
  customer.source = "DRM";
  customer.code = "         7";
  customer.found = true;
  customer.name = cp("김철수");
  customer.vehicle = cp("12가3456");
  customer.destination = cp("시청");
  customer.destinationDetail = cp("정문");
  // There is no reception yet, so the text quotes the customer's last destination instead of a
  // route, and no fare.
  EXPECT_EQ(priorityMessage(customer, "10:05", std::nullopt),
            cp("10:05,김철수,(12가3456),최근도착:시청 정문"));
  EXPECT_EQ(priorityMessage(customer, "10:05", 3),
            cp("[3]10:05,김철수,(12가3456),최근도착:시청 정문"));
  // The empty argument keeps its place, which is why two commas follow the time.
  EXPECT_EQ(priorityNotice(customer, "10:05", "", cp("박기사")),
            cp("10:05,,도착지:최근도착:시청 정문,박기사기사가고객님을모십니다."));
  customer.destinationDetail = "";
  EXPECT_EQ(callerDestination(customer), cp("시청"));

  CallerFacts shop;
  shop.source = "SLC";
  shop.code = "         3";
  shop.found = true;
  shop.shop.name = cp("한빛호텔");
  shop.shop.address1 = cp("서울 중구");
  shop.shop.street = cp("중앙로 5");
  // The address and the street are joined without a blank between them, and the number again
  // stands directly before the time.
  EXPECT_EQ(priorityMessage(shop, "10:05", 2), cp("[2]10:05,업소:한빛호텔,위치:서울 중구중앙로 5"));

  // Default facts have found as false, which makes the caller a new one; "신규," then goes ahead of
  // the trip number.
  CallerFacts unknown;
  EXPECT_EQ(priorityMessage(unknown, "10:05", std::nullopt), cp("신규,10:05"));
  EXPECT_EQ(priorityMessage(unknown, "10:05", 5), cp("신규,[5]10:05"));
}

// A blank sorts before a digit, so in text order " 23:30" comes before "00:01" and the trips after
// midnight end up last. The limits are exact: 00:01 to 08:59 go without the blank, while 00:00 and
// times from 09:00 on have it.
TEST(MonthPosting, TheSmallHoursFollowTheEvening) {
  struct Case {
    const char* time;
    const char* expected;
  } cases[] = {{"00:00", " 00:00 A->B"},
               {"00:01", "00:01 A->B"},
               {"08:59", "08:59 A->B"},
               {"09:00", " 09:00 A->B"},
               {"23:30", " 23:30 A->B"}};
  for (const Case& c : cases) EXPECT_EQ(monthTripText(c.time, "A   ", "B"), c.expected) << c.time;
}

// 0 falls back to the reception's own day, and a full date such as 20261211 names that day. A trip
// marked as not posted, or a value that is no date such as 123, gives an empty day, so there is
// nowhere to take a trip back from.
TEST(MonthPosting, DRD45NamesThePostedDay) {
  EXPECT_EQ(postedStamp("2026.12.11"), 20261211);
  EXPECT_EQ(postedDay(20261211, "2026.12.10"), "2026.12.11");
  EXPECT_EQ(postedDay(0, "2026.12.10"), "2026.12.10");
  EXPECT_EQ(postedDay(kNotPosted, "2026.12.10"), "");
  EXPECT_EQ(postedDay(123, "2026.12.10"), "");
}
