// The entry panel's handlers, prefills, continue and change, driven
// without widgets.
#include "ReceptionFixture.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionEntryModel.h"

// Drives a ReceptionEntryModel over the fixture's tables the way the panel would, but with plain
// calls. A start call (openNew, startKnownCaller, startUnknownCaller or openChange) fills entry()
// and panel(). The test then types into entry() and calls the handler of the field it leaves. A
// handler works on what the entry holds at that moment, so fields are set before the call. Saves
// go on to the drd table, where the tests read the row back. Automatic driving is off, so saved
// receptions count as waiting.
class ReceptionEntryModelTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    s.autoDrive = false;
  }
  ReceptionSettings s;
  // Built from t and s, so s has to stay declared above it: members are constructed in the order
  // of their declaration.
  ReceptionEntryModel m{t, s};
};

// One case of the deposit rule. The settings, the shop row and typedFare go in; fare, shopPay and
// deposit are what the entry must hold once the fare field has been left.
struct DepositCase {
  const char* what;
  const char* type;
  int percent;
  bool truncate;
  FieldValues shop;  // SLC row "         5", empty for no shop
  int64_t typedFare;
  int64_t fare, shopPay, deposit;
};

class ReceptionDepositTest : public ReceptionEntryModelTest,
                             public ::testing::WithParamInterface<DepositCase> {};

TEST_P(ReceptionDepositTest, LeavingTheFareAppliesTheDepositRule) {
  const DepositCase& c = GetParam();
  // Set after m was built, yet it decides the result: the model reads the settings when a handler
  // runs and keeps no copy from its construction.
  s.depositType = c.type;
  s.depositPercent = c.percent;
  s.truncateDeposit = c.truncate;
  // The fare table has one step, fare 15000 with deposit 12000. Type "3" looks the fare up here,
  // so 15000 finds a deposit and 16000 finds none.
  addRow(t.slwith, {{"SLCOM12", std::string("15000")}, {"SLCOM13", std::string("12000")}});
  XB_ASSERT_OK(m.openNew(kDate, "09:00"));
  if (!c.shop.empty()) {
    FieldValues shop = c.shop;
    shop.push_back({"SLM05", std::string("         5")});
    addRow(t.slc, shop);
    // The same padded text as the key just stored. It is set directly, without shopNameEntered, so
    // the shop's pay is still open when the fare is left.
    m.entry().shopNo = "         5";
  }
  // A marker to tell "left alone" from "set to zero": where a rule yields no deposit, 777 must
  // still stand afterwards.
  m.entry().deposit = 777;
  m.entry().fare = c.typedFare;
  m.fareLeft();
  EXPECT_EQ(m.entry().fare, c.fare);
  EXPECT_EQ(m.entry().shopPay, c.shopPay);
  EXPECT_EQ(m.entry().deposit, c.deposit);
}

// The shop's pay comes off before the percentage is taken. For "percent shop", 7% of 14000 is 980,
// and 25% of the remaining 13020 is 3255. A blank pay type gives 10% of 14000, so 1400, and 10% of
// 12600 is 1260. A typed 15 becomes 15000 before any deposit is worked out, while 101 is past the
// range for thousands. The cut brings 4500 down to 4000.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReceptionDepositTest,
    ::testing::Values(DepositCase{"whole fare, thousands", "1", 10, false, {}, 15, 15000, 0, 15000},
                      DepositCase{"101 stays", "1", 10, false, {}, 101, 101, 0, 101},
                      DepositCase{"percent", "2", 10, false, {}, 45000, 45000, 0, 4500},
                      DepositCase{"percent cut", "2", 10, true, {}, 45000, 45000, 0, 4000},
                      DepositCase{"percent shop",
                                  "2",
                                  25,
                                  false,
                                  {{"SLM54", std::string("1")}, {"SLM55", int64_t(7)}},
                                  14000,
                                  14000,
                                  980,
                                  3255},
                      DepositCase{"blank type is a percent here",
                                  "2",
                                  10,
                                  false,
                                  {{"SLM54", std::string(" ")}, {"SLM55", int64_t(10)}},
                                  14000,
                                  14000,
                                  1400,
                                  1260},
                      DepositCase{"fixed shop adds nothing",
                                  "2",
                                  10,
                                  false,
                                  {{"SLM54", std::string("2")}, {"SLM55", int64_t(10)}},
                                  14000,
                                  14000,
                                  0,
                                  1400},
                      DepositCase{"table", "3", 10, false, {}, 15000, 15000, 0, 12000},
                      DepositCase{
                          "table without the fare", "3", 10, false, {}, 16000, 16000, 0, 777},
                      DepositCase{"at assignment", "4", 10, false, {}, 15000, 15000, 0, 777}));

// The phone field takes the number that is calling, not the one on the card; the card's own number
// goes to the remarks. The departure is the first word of the address and its detail comes from
// SLM23. The remarks join the address and the detail with the blanks taken out.
TEST_F(ReceptionEntryModelTest, AKnownCustomerCallingPrefillsThePanel) {
  ASSERT_TRUE(t.drm.goTo(1).isOk());
  addRow(t.drm, {{"SLM05", std::string("         8")},
                 {"SLM01", cp("이영희")},
                 {"SLM22", cp("서울시 강남구 역삼동")},
                 {"SLM23", cp("101호")},
                 {"SLM27", std::string("02-555 1234")},
                 {"CID27", std::string("025551234")},
                 {"SMS_NO", std::string("T")}});
  // The number is passed as "8" but the key is stored right-aligned in ten places, so the look-up
  // has to pad it. The panel then holds the padded form.
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "8", "DRM", "0105550000"));
  const ReceptionEntry& e = m.entry();
  EXPECT_EQ(m.mode(), ReceptionEntryModel::Mode::New);
  EXPECT_EQ(e.number, "2612100001");
  EXPECT_EQ(m.panel().customerNo, "         8");
  EXPECT_EQ(m.panel().callerNo, "0105550000");
  EXPECT_EQ(e.name, cp("이영희"));
  EXPECT_EQ(e.phone, "010-555-0000");
  EXPECT_EQ(e.departure, cp("서울시"));
  EXPECT_EQ(e.departureDetail, cp("101호"));
  EXPECT_EQ(e.remarks, cp("전화:02-5551234 서울시강남구역삼동101호"));
  EXPECT_TRUE(e.noSms);
  EXPECT_FALSE(m.pointsEnabled());  // no statistics row

  // Starting again on the same model replaces the first caller. Customer 7 has a statistics row,
  // so the points are loaded and can be edited.
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "7", "DRM", "01012345678"));
  EXPECT_EQ(m.entry().points, 300);
  EXPECT_TRUE(m.pointsEnabled());
}

TEST_F(ReceptionEntryModelTest, AShopOrAnUnknownCallerPrefills) {
  // "SLC" looks the number up among the shops instead of the customers. The entry gets the shop
  // with its pay, and the phone field stays at the bare "01" instead of taking the shop's calling
  // number.
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "3", "SLC", "0311234567"));
  EXPECT_EQ(m.entry().shopName, cp("한빛호텔"));
  EXPECT_EQ(m.entry().shopNo, shopNo());
  EXPECT_EQ(m.entry().shopPay, 2000);
  EXPECT_EQ(m.entry().phone, "01");

  // A two-digit area code gets a leading blank to fill three places. The departure detail is the
  // address without blanks, followed by the line of business.
  XB_ASSERT_OK(m.startUnknownCaller(kDate, "09:00", "0212345678", cp("대박식당"), cp("한식"),
                                    cp("서울 중구 1")));
  EXPECT_EQ(m.entry().phone, " 02-1234-5678");
  EXPECT_EQ(m.entry().name, cp("대박식당"));
  EXPECT_EQ(m.entry().vehicle, cp("(대박식당)"));
  EXPECT_EQ(m.entry().departureDetail, cp("서울중구1한식"));
  EXPECT_EQ(m.entry().shopName, "");  // the earlier panel is replaced
}

TEST_F(ReceptionEntryModelTest, DuplicateWarningsOnlyForANewCallerWithoutACard) {
  XB_ASSERT_OK(m.openNew(kDate, "09:00"));
  m.entry().phone = "010-1234-5678";
  // The typed number belongs to customer 7. Only the beginning and the end of the text are
  // compared, so what stands between them is left open.
  const std::optional<QString> warning = m.phoneEntered();
  ASSERT_TRUE(warning.has_value());
  EXPECT_TRUE(
      warning->startsWith(QString::fromUtf8("이미 존재하는 전화번호입니다.\r\r고객번호 : 7\r"
                                            "고객성명 : 김철수\r")));
  EXPECT_TRUE(warning->endsWith(QString::fromUtf8("중복자료는 차후에 관리가 불가능합니다.")));
  m.entry().phone = "010-9999-0000";
  EXPECT_FALSE(m.phoneEntered().has_value());

  // The same number that warned above is silent here, because it is the loaded customer's own.
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "7", "DRM", "01012345678"));
  EXPECT_FALSE(m.phoneEntered().has_value());  // a card is loaded
}

TEST_F(ReceptionEntryModelTest, ShopNameAndShopPay) {
  XB_ASSERT_OK(m.openNew(kDate, "09:00"));
  // Without a shop there is nobody to pay: the handler returns the message and puts the amount
  // back to zero.
  m.entry().shopPay = 3;
  EXPECT_EQ(m.shopPayLeft(), QString::fromUtf8(ReceptionEntryModel::kShopPayWithoutShopMessage));
  EXPECT_EQ(m.entry().shopPay, 0);

  // A name that matches no shop must also clear the number left from an earlier one, or the
  // reception would be saved to a shop the operator no longer sees.
  m.entry().shopName = cp("없는업소");
  m.entry().shopNo = shopNo();
  EXPECT_FALSE(m.shopNameEntered());
  EXPECT_EQ(m.entry().shopNo, "");
  m.entry().shopName = cp("한빛호텔");
  EXPECT_TRUE(m.shopNameEntered());
  EXPECT_EQ(m.entry().shopNo, shopNo());
  EXPECT_EQ(m.entry().shopPay, 2000);
  // The thousands rule applies to the shop's pay too: 3 becomes 3000.
  m.entry().shopPay = 3;
  EXPECT_FALSE(m.shopPayLeft().has_value());
  EXPECT_EQ(m.entry().shopPay, 3000);
}

TEST_F(ReceptionEntryModelTest, RouteLookUpFindsTheFareBothWays) {
  // The row is stored from 역전 to 시청 and the entry asks for the way back, so only a look-up in both
  // directions finds the 8000.
  addRow(t.drc, {{"DRC12", cp("역전")}, {"DRC22", cp("시청")}, {"DRC05", int64_t(8000)}});
  XB_ASSERT_OK(m.openNew(kDate, "09:00"));
  m.entry().departure = cp("시청");
  m.entry().destination = cp("역전");
  m.routeEntered();
  EXPECT_EQ(m.entry().fare, 8000);
  // This flag is what later lets a save touch the route table.
  EXPECT_TRUE(m.panel().routeLookedUp);
}

TEST_F(ReceptionEntryModelTest, ContinueChecksTheShopAndKeepsTheCaller) {
  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "7", "DRM", "01012345678"));
  m.entry().shopName = cp("한빛호텔");  // typed, not confirmed with Enter
  std::string number;
  // The name has no shop number behind it yet, so the save is refused before a row is written. The
  // entry stays as typed, and confirming the shop is enough to save it.
  EXPECT_FALSE(m.saveAndContinue(kDate, "09:01", &number).isOk());
  EXPECT_EQ(t.drd.recCount(), 0u);
  ASSERT_TRUE(m.shopNameEntered());
  // Saves the first reception and at once opens the next with a new number. The typed name and the
  // shop carry over; the customer number and the calling number do not.
  XB_ASSERT_OK(m.saveAndContinue(kDate, "09:01", &number));
  EXPECT_EQ(number, "2612100001");
  EXPECT_EQ(m.mode(), ReceptionEntryModel::Mode::New);
  EXPECT_EQ(m.entry().number, "2612100002");
  EXPECT_EQ(m.entry().name, cp("김철수"));
  EXPECT_EQ(m.entry().shopNo, shopNo());
  EXPECT_EQ(m.panel().customerNo, "");
  // The second row therefore has the name in DRD02 but blanks in DRD01 and DRD31, so it is not
  // booked to the customer's card.
  XB_ASSERT_OK(m.save(kDate, &number));
  EXPECT_EQ(drd(1, "DRD01"), customerNo());
  EXPECT_EQ(drd(1, "DRD31"), "01012345678");
  EXPECT_EQ(drd(2, "DRD01"), "");
  EXPECT_EQ(drd(2, "DRD31"), "");
  EXPECT_EQ(drd(2, "DRD02"), cp("김철수"));
  // The counts are waiting, driving and cancelled; both receptions wait.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{2, 0, 0}));
}

TEST_F(ReceptionEntryModelTest, AChangeLoadsTheRowAndSavesToIt) {
  XB_ASSERT_OK(m.startKnownCaller(kDate, "09:00", "7", "DRM", "01012345678"));
  m.entry().fare = 12000;
  std::string number;
  XB_ASSERT_OK(m.save(kDate, &number));
  EXPECT_EQ(m.mode(), ReceptionEntryModel::Mode::Browse);

  (void)t.drd.goTo(2);  // past the last row: nothing to change
  // openChange works on the row the drd table stands on, so the cursor has to be placed first.
  EXPECT_EQ(m.openChange().message(),
            QString::fromUtf8(ReceptionEntryModel::kNothingToChangeMessage));
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  XB_ASSERT_OK(m.openChange());
  EXPECT_EQ(m.mode(), ReceptionEntryModel::Mode::Change);
  EXPECT_EQ(m.entry().fare, 12000);
  EXPECT_EQ(m.entry().points, 300);
  // The save in Change mode writes to the loaded row: the new fare is in row 1 and the row count
  // stays at one.
  m.entry().fare = 13000;
  XB_ASSERT_OK(m.save(kDate, &number));
  EXPECT_EQ(drdInt(1, "DRD11"), 13000);
  EXPECT_EQ(t.drd.recCount(), 1u);
}
