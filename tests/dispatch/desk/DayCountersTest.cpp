// The day counters: rebuilt from receptions and closed trips, and moved by
// each state change.
#include "ReceptionFixture.h"
#include "dispatch/desk/DayCounters.h"

using DayCountersTest = ReceptionFixture;

namespace {

void addReception(xb::Table& drd, const char* date, const char* driver, const char* cancel) {
  addRow(drd, {{"DRD04", std::string(date)},
               {"DRD10", cp(driver)},
               {"DRD20", std::string(cancel)},
               {"DRD30", std::string("1")}});
}

}  // namespace

TEST_F(DayCountersTest, ANewDayIsBuiltFromItsReceptionsAndClosedTrips) {
  addReception(t.drd, kDate, "", " ");
  addReception(t.drd, kDate, "", " ");
  addReception(t.drd, kDate, "김기사", " ");
  addReception(t.drd, kDate, "김기사", "Y");
  addReception(t.drd, "2026.12.09", "", " ");  // another day
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH10", cp("박기사")}});
  addRow(t.drh, {{"DRH04", std::string(kDate)}, {"DRH20", std::string("Y")}});

  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.waiting, 2);
  EXPECT_EQ(c.driving, 2);
  EXPECT_EQ(c.cancelled, 2);
  EXPECT_EQ(c.total(), 6);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{2, 2, 2}));
  // Read again: the row is used, not built twice.
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(t.drl.recCount(), 1u);
}

TEST_F(DayCountersTest, EachStateChangeMovesItsCounts) {
  addRow(t.drl, {{"DRL01", std::string(kDate)}, {"DRL02", int64_t(5)}, {"DRL03", int64_t(5)}});
  const struct {
    const char* what;
    CounterStep step;
    std::array<int64_t, 3> after;
  } cases[] = {{"new waiting", newReceptionStep(false), {6, 5, 0}},
               {"new driving", newReceptionStep(true), {6, 6, 0}},
               {"assign", assignStep(), {5, 7, 0}},
               {"cancel waiting", cancelStep(false, false), {4, 7, 1}},
               {"cancel driving", cancelStep(true, false), {4, 6, 2}},
               {"restore", cancelStep(false, true), {5, 6, 1}}};
  for (const auto& c : cases) {
    data::UnitOfWork unit(dir.path());
    unit.lockTable(t.drl);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(applyCounterStep(unit, t.drl, kDate, c.step));
    XB_ASSERT_OK(unit.commit());
    EXPECT_EQ(counters(), c.after) << c.what;
  }
}

TEST_F(DayCountersTest, ADateWithoutARowIsLeftForTheDisplay) {
  data::UnitOfWork unit(dir.path());
  unit.lockTable(t.drl);
  XB_ASSERT_OK(unit.begin());
  XB_ASSERT_OK(applyCounterStep(unit, t.drl, kDate, newReceptionStep(false)));
  XB_ASSERT_OK(unit.commit());
  EXPECT_EQ(t.drl.recCount(), 0u);
}

TEST_F(DayCountersTest, NegativeWaitingAndTheRecountSetTheOldRowAside) {
  addReception(t.drd, kDate, "", " ");
  addRow(t.drl, {{"DRL01", std::string(kDate)}, {"DRL02", int64_t(-1)}, {"DRL03", int64_t(9)}});
  DayCounts c;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.waiting, 1);
  EXPECT_EQ(c.driving, 0);
  ASSERT_TRUE(t.drl.goTo(1).isOk());
  EXPECT_EQ(t.drl.getTrimmed("DRL01"), "9999.99.99");

  addReception(t.drd, kDate, "김기사", " ");
  XB_ASSERT_OK(recountDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  EXPECT_EQ(c.driving, 1);
  EXPECT_EQ(t.drl.recCount(), 3u);
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 1, 0}));
}
