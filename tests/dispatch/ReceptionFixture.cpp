// The reception tests' data folder.
#include "ReceptionFixture.h"

#include "data/tables/DefaultDataFolder.h"

// Builds the data folder the reception tests start from and reads its rows back for them. SetUp
// creates and opens the tables, then adds a customer, his statistics row and a shop, the first two
// tied by the same SLM05 number. The readers move the current record of the shared tables in t, so
// a test must not count on a table's position after calling one.
void ReceptionFixture::SetUp() {
  XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
  XB_ASSERT_OK(t.open(dir.path()));
  addRow(t.drm, {{"SLM05", std::string(customerNo())},
                 {"SLM01", cp("김철수")},
                 {"SLM12", std::string("010-1234-5678")},
                 {"CID12", std::string("01012345678")}});
  addRow(t.drs, {{"SLM05", std::string(customerNo())}, {"DRS03", int64_t(300)}});
  addRow(t.slc, {{"SLM05", std::string(shopNo())},
                 {"SLM01", cp("한빛호텔")},
                 {"SLM54", std::string("2")},
                 {"SLM53", int64_t(2000)}});
}

void ReceptionFixture::reopen(ReceptionTables& other) { XB_ASSERT_OK(other.open(dir.path())); }

ReceptionEntry ReceptionFixture::entry() {
  ReceptionEntry e;
  e.name = cp("  김철수");
  e.phone = "010-1234-5678";
  e.departure = cp("역전 ");
  e.destination = cp("시청");
  e.fare = 15000;
  e.deposit = 15000;
  e.receptionTime = "09:15";
  e.reservationTime = "  :  ";
  return e;
}

std::string ReceptionFixture::drd(uint32_t recNo, const char* field) {
  // EXPECT rather than ASSERT, since gtest's ASSERT can't be used in a function that returns a
  // value; the read below still runs after a failed goTo.
  EXPECT_TRUE(t.drd.goTo(recNo).isOk());
  return t.drd.getTrimmed(field);
}

int64_t ReceptionFixture::drdInt(uint32_t recNo, const char* field) {
  EXPECT_TRUE(t.drd.goTo(recNo).isOk());
  return t.drd.getInt(field);
}

std::array<int64_t, 3> ReceptionFixture::counters(const char* date) {
  t.drl.setOrder("DRL01");
  // The -1s tell a missing row from a row whose counters are all 0.
  if (!t.drl.seek(date, false).isOk() || !t.drl.found()) return {-1, -1, -1};
  return {t.drl.getInt("DRL02"), t.drl.getInt("DRL03"), t.drl.getInt("DRL04")};
}

int64_t ReceptionFixture::points() {
  t.drs.setOrder("SLM05");
  EXPECT_TRUE(t.drs.seek(customerNo(), false).isOk());
  return t.drs.found() ? t.drs.getInt("DRS03") : -1;
}
