// What a reception's save, change and cancel lock: the day's counter row and
// the customer's own rows, so another PC busy with another day or another
// customer never makes them wait.
#include <chrono>

#include "../../support/ChildProcess.h"
#include "ReceptionFixture.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionCancel.h"

namespace {

constexpr const char* kOtherDate = "2026.12.09";
constexpr const char* kOtherCustomer = "         8";

class ReceptionRowLocks : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    DayCounts c;
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kOtherDate, &c));
    addRow(t.drm, {{"SLM05", std::string(kOtherCustomer)}, {"SLM01", cp("박영수")}});
    addRow(t.drs, {{"SLM05", std::string(kOtherCustomer)}, {"DRS03", int64_t(10)}});
    saved = xb::lockTimeout();
    xb::setLockTimeout(std::chrono::milliseconds(300));
  }
  void TearDown() override { xb::setLockTimeout(saved); }
  std::chrono::milliseconds saved{};
  ReceptionTables other;  // the other PC's cursors, kept by its process
};

TEST_F(ReceptionRowLocks, AnotherPcsDayAndCustomerRowsKeepNoSaveWaiting) {
  ReceptionSettings s;
  s.autoDrive = false;
  HeldByChild otherPc([&] {
    if (!other.open(dir.path())) return false;
    other.drl.setOrder("DRL01");
    if (!other.drl.seek(kOtherDate, false) || !other.drl.found() || !other.drl.lock()) return false;
    return seekNumberRow(other.drs, kOtherCustomer) && other.drs.lock() &&
           seekNumberRow(other.drm, kOtherCustomer) && other.drm.lock();
  });
  ASSERT_TRUE(otherPc.held());

  ReceptionEntry e = entry();
  e.points = 301;
  std::string number;
  XB_ASSERT_OK(saveNewReception(t, s, kDate, e, {customerNo(), "", 300, false}, &number));
  const uint32_t row = t.drd.recCount();
  e.number = number;
  e.points = 302;
  XB_ASSERT_OK(saveChangedReception(t, s, {row, kDate, number}, e, {customerNo(), "", 301, false}));
  XB_ASSERT_OK(cancelReception(t, {row, kDate, number}, cp("고객 취소")));
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 0, 1}));
  EXPECT_EQ(points(), 302);
}

}  // namespace
