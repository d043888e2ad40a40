// The text-message order's mark and the priority dispatch's reception.
#include "ReceptionFixture.h"
#include "data/tables/DriverTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/DispatchOrders.h"
#include "dispatch/reception/ReceptionCancel.h"

// Checks the two writes behind a dispatch order: markOrderSent on a stored reception and
// appendPriorityReception for a caller who has none yet. SetUp stores one driver, and addDriving
// adds a reception he is already driving and has the day counted. markOrderSent is given a
// LoadedReception, the desk's view of the row, and refuses when the stored row no longer matches
// it. Both writes are checked in the row's fields and in the day's counts of waiting, driving and
// cancelled.
class DispatchOrdersTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn, {{"DRN01", std::string("         1")}, {"DRN03", cp("박기사")}});
  }
  // A driver in DRD10 and no cancel mark make the row count as driving, {0, 1, 0}. The counts are
  // read after the insert so that they include it.
  void addDriving() {
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string("2612100001")},
                   {"DRD10", cp("박기사")},
                   {"DRD11", int64_t(15000)}});
    DayCounts c;
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  }
  // Takes the date and number from the row as it is now, so the view matches until the row or the
  // view is changed.
  LoadedReception loaded(uint32_t recNo) {
    return {recNo, drd(recNo, "DRD04"), drd(recNo, "DRD30")};
  }
  xb::Table drn;
};

TEST_F(DispatchOrdersTest, ASentOrderMarksTheRow) {
  addDriving();
  // Starts as true so that the false below proves the call sets it.
  bool restored = true;
  XB_ASSERT_OK(markOrderSent(t, loaded(1), &restored));
  EXPECT_FALSE(restored);
  EXPECT_EQ(drd(1, "DRD32"), cp("◈"));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));
}

TEST_F(DispatchOrdersTest, AnOrderOfACancelledRowRestoresItAndItsCountAsTheAssignmentWould) {
  addDriving();
  // The cancel moves the row from driving to cancelled, which the order then has to reverse
  // exactly once.
  XB_ASSERT_OK(cancelReception(t, loaded(1), cp("취소")));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 0, 1}));
  bool restored = false;
  XB_ASSERT_OK(markOrderSent(t, loaded(1), &restored));
  EXPECT_TRUE(restored);
  EXPECT_EQ(drd(1, "DRD20"), "");
  EXPECT_EQ(drd(1, "DRD33"), cp("취소복구"));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));
  // Marked meanwhile: a second order writes nothing more.
  XB_ASSERT_OK(markOrderSent(t, loaded(1), &restored));
  // The flag was still true from the first order, so the second call has to reset it itself.
  EXPECT_FALSE(restored);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 1, 0}));
}

TEST_F(DispatchOrdersTest, AnOrderOnAReceptionClosedElsewhereIsRefused) {
  addDriving();
  LoadedReception stale = loaded(1);
  // The record number and date still match; the different reception number alone is enough for a
  // refusal, and the row stays unmarked.
  stale.number = "2612109999";
  bool restored = false;
  EXPECT_FALSE(markOrderSent(t, stale, &restored).isOk());
  EXPECT_EQ(drd(1, "DRD32"), "");
}

TEST_F(DispatchOrdersTest, APriorityDispatchAppendsADrivingReceptionUnderTheNextNumber) {
  addDriving();
  PriorityReception r;
  r.driver = cp("박기사");
  r.driverNumber = "1";
  r.telephone = "010-1234-5678";
  r.source = "DRM";
  r.code = customerNo();
  r.name = cp("김철수");
  r.destination = cp("시청");
  r.destinationDetail = cp("정문");
  r.sent = true;
  r.points = 300;
  std::string number;
  XB_ASSERT_OK(appendPriorityReception(t, drn, r, kDate, "10:05", &number));
  // A number is the date as yymmdd and a four-digit counter: after 2612100001 comes 2612100002.
  EXPECT_EQ(number, "2612100002");
  EXPECT_EQ(drd(2, "DRD30"), "2612100002");
  EXPECT_EQ(drd(2, "DRD10"), cp("박기사"));
  EXPECT_EQ(drd(2, "DRD05"), "10:05");
  EXPECT_EQ(drd(2, "DRD01"), customerNo());
  EXPECT_EQ(drd(2, "DRD08"), cp("시청"));
  EXPECT_EQ(drd(2, "DRM02"), cp("정문"));
  EXPECT_EQ(drd(2, "DRD31"), "010-1234-5678");
  EXPECT_EQ(drd(2, "DRD32"), cp("◈"));
  EXPECT_EQ(drdInt(2, "DRD43"), 300);
  // -1 says that no month row received this trip, so a later cancel has nothing to take back.
  EXPECT_EQ(drdInt(2, "DRD45"), -1);
  ASSERT_TRUE(t.drd.goTo(2).isOk());
  EXPECT_EQ(t.drd.getMemo("DRD21"), cp("우선배차"));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 2, 0}));
  ASSERT_TRUE(drn.goTo(1).isOk());
  // The dispatch also stamps the driver's own record with the operating date and time.
  EXPECT_EQ(drn.getTrimmed("DRN21"), kDate);
  EXPECT_EQ(drn.getTrimmed("DRN22"), "10:05");

  // A shop caller on a day without receptions: the day's first number.
  PriorityReception shop;
  shop.driver = cp("박기사");
  // The source decides where the code goes: "DRM" put it in the customer field DRD01, "SLC" puts
  // it in the shop field DRD13C.
  shop.source = "SLC";
  shop.code = shopNo();
  shop.shopName = cp("한빛호텔");
  shop.shopPay = 2000;
  XB_ASSERT_OK(appendPriorityReception(t, drn, shop, "2026.12.11", "00:10", &number));
  EXPECT_EQ(number, "2612110001");
  EXPECT_EQ(drd(3, "DRD13C"), shopNo());
  EXPECT_EQ(drdInt(3, "DRD23"), 2000);
  // shop.sent was not set, so the row gets no mark.
  EXPECT_EQ(drd(3, "DRD32"), "");
}
