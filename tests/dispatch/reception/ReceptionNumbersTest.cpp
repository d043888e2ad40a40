// Reception numbers: first of a day, after the highest, and the claim.
#include "ReceptionFixture.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "platform/table/RowEdit.h"

class ReceptionNumbersTest : public ReceptionFixture {
 protected:
  struct Claim {
    const char* typed;
    const char* given;
  };
  // Claims each typed number on `date`, as a save does under the table lock.
  void expectClaims(const char* date, std::initializer_list<Claim> claims) {
    XB_ASSERT_OK(t.drd.lockTable());
    for (const Claim& c : claims) {
      std::string n;
      XB_ASSERT_OK(claimReceptionNumber(t, date, c.typed, &n));
      EXPECT_EQ(n, c.given) << c.typed;
    }
    XB_ASSERT_OK(t.drd.unlock());
  }
};

TEST(ReceptionNumberFormsTest, FirstNumbersOfADay) {
  EXPECT_EQ(firstReceptionNumber("2026.12.10"), "2612100001");
  EXPECT_EQ(firstRestoredNumber("2026.12.10"), "12-A100001");
}

TEST_F(ReceptionNumbersTest, ProposalFollowsTheDaysHighestInEitherForm) {
  std::string n;
  XB_ASSERT_OK(proposeReceptionNumber(t, kDate, false, &n));
  EXPECT_EQ(n, "2612100001");
  XB_ASSERT_OK(proposeReceptionNumber(t, kDate, true, &n));
  EXPECT_EQ(n, "12-A100001");

  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD30", std::string("2612100007")}});
  addRow(t.drd, {{"DRD04", std::string("2026.12.11")}, {"DRD30", std::string("2612110050")}});
  XB_ASSERT_OK(proposeReceptionNumber(t, kDate, false, &n));
  EXPECT_EQ(n, "2612100008");  // a typed high number counts; another day does not
}

TEST_F(ReceptionNumbersTest, ClaimSkipsEveryNumberALiveReceptionHolds) {
  // Two restored receptions of earlier days hold the restored form of today.
  addRow(t.drd, {{"DRD04", std::string("2026.12.08")}, {"DRD30", std::string("12-A100001")}});
  addRow(t.drd, {{"DRD04", std::string("2026.12.09")}, {"DRD30", std::string("12-A100002")}});
  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD30", std::string("2612100001")}});
  ASSERT_TRUE(t.drd.goTo(3).isOk());
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(row.remove());  // a deleted row frees its number
  }
  XB_ASSERT_OK(t.drd.lockTable());
  std::string n;
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "12-A100001", &n));
  EXPECT_EQ(n, "12-A100003");
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "2612100001", &n));
  EXPECT_EQ(n, "2612100001");
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "", &n));
  EXPECT_EQ(n, "2612100001");
  XB_ASSERT_OK(t.drd.unlock());
}

TEST_F(ReceptionNumbersTest, TheDaysClosedTripsHoldTheirNumbersToo) {
  // The day's receptions were all closed: the archive alone holds them.
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH30", std::string("2612100001")}});
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH30", std::string("2612100002")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.11")}, {"DRH30", std::string("2612100003")}});
  std::string n;
  XB_ASSERT_OK(proposeReceptionNumber(t, kDate, false, &n));
  EXPECT_EQ(n, "2612100003");
  XB_ASSERT_OK(t.drd.lockTable());
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "2612100001", &n));
  EXPECT_EQ(n, "2612100003");  // another day's trip does not hold it
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "", &n));
  EXPECT_EQ(n, "2612100003");
  // A restored row of 12.11 takes a number free on its own day as well.
  XB_ASSERT_OK(claimReceptionNumber(t, kDate, "2612100003", &n, "2026.12.11"));
  EXPECT_EQ(n, "2612100004");
  XB_ASSERT_OK(t.drd.unlock());
}

// A number typed on 12.14 that a trip closed on an earlier day holds, in
// either form, is not given again: whether the trip was closed on the day
// the number names or, typed there, on another day.
TEST_F(ReceptionNumbersTest, ANumberOfAnotherDaysClosedTripIsNotGivenAgain) {
  addRow(t.drh, {{"DRH04", std::string("2026.12.12")}, {"DRH30", std::string("2612120001")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.12")}, {"DRH30", std::string("12-A120001")}});
  addRow(t.drh, {{"DRH04", std::string("2025.12.20")}, {"DRH30", std::string("12-A200001")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.13")}, {"DRH30", std::string("2612120005")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.13")}, {"DRH30", std::string("12-A100007")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.12")}, {"DRH30", std::string("2612129999")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.13")}, {"DRH30", std::string("2612130000")}});
  expectClaims("2026.12.14", {{"2612120001", "2612120002"},
                              {"12-A120001", "12-A120002"},
                              {"12-A200001", "12-A200002"},  // made on the latest 12.20: 2025
                              {"2612120005", "2612120006"},  // typed and closed on 12.13
                              {"12-A100007", "12-A100008"},
                              {"2612129999", "2612130001"},  // on into the next day's
                              {"2612130001", "2612130001"},
                              {"X1", "X1"}});
}

// A number in neither of the desk's forms names no day: whatever day a
// closed trip holding it was closed on, the number is not given again. A
// deleted trip frees its number; a longer or shorter number is another one.
TEST_F(ReceptionNumbersTest, AFreeFormNumberOfAClosedTripOfAnyDayIsNotGivenAgain) {
  addRow(t.drh, {{"DRH04", std::string("2026.12.12")}, {"DRH30", std::string("A-17")}});
  addRow(t.drh, {{"DRH04", std::string("2025.03.01")}, {"DRH30", std::string("A-18")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.01")}, {"DRH30", std::string("2613450001")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.13")}, {"DRH30", std::string("B'5")}});
  addRow(t.drh, {{"DRH04", std::string("2026.12.13")}, {"DRH30", std::string("C-1")}});
  ASSERT_TRUE(t.drh.goTo(t.drh.recCount()).isOk());
  {
    xb::RowEdit row(t.drh);
    XB_ASSERT_OK(row.remove());
  }
  expectClaims("2026.12.14", {{"A-17", "A-19"},
                              {"A-18", "A-19"},
                              {"2613450001", "2613450002"},  // no 45th of a 13th month
                              {"B'5", "B'6"},
                              {"C-1", "C-1"},
                              {"A-1", "A-1"},
                              {"A-170", "A-170"}});
}
