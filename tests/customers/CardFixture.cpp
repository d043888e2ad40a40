// The card's test tables.
#include "CardFixture.h"

#include "customers/card/CustomerKeys.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"

namespace cardtest {

// Builds the four empty tables first and opens them together afterwards. The opened set is local,
// so it is gone again when the function ends and the caller can open the folder with its indexes
// in place.
void makeCardFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
  XB_ASSERT_OK(DRSTableCreate(folder / "DRS.DBF"));
  XB_ASSERT_OK(DRHTableCreate(folder / "DRH.DBF"));
  XB_ASSERT_OK(SLEVENTTableCreate(folder / "SLEVENT.DBF"));
  // The first open builds the indexes, which needs the tables to itself.
  CardTables t;
  XB_ASSERT_OK(t.open(folder));
}

// Right-aligns the number in ten places, so 42 becomes eight blanks and "42". The subtraction is
// unsigned, so the text must not exceed ten characters.
std::string key(int number) {
  std::string n = std::to_string(number);
  return std::string(10 - n.size(), ' ') + n;
}

void addCustomer(xb::Table& drm, int number, const std::string& name, const std::string& mobile,
                 const std::string& phone) {
  CustomerEntry e;
  e.number = key(number);
  e.name = name;
  e.mobile = mobile;
  e.phone = phone;
  // The key columns are derived from the entry and not passed in, so they agree with the numbers
  // stored beside them.
  const CustomerKeys k = deriveKeys(e);
  addRow(drm, {{"SLM05", e.number},
               {"SLM01", name},
               {"SLM12", mobile},
               {"SLM27", phone},
               {"CID12", k.cid12},
               {"CID27", k.cid27},
               {"SLM12N", k.slm12n},
               {"SLM27N", k.slm27n},
               {"SLM55", k.slm55}});
}

void addStats(xb::Table& drs, int number, int64_t trips, int referrer) {
  addRow(drs, {{"SLM05", key(number)},
               {"DRS07", trips},
               {"DRS01", referrer ? key(referrer) : std::string()}});
}

void addTrip(xb::Table& drh, int number, const std::string& day, const std::string& digits) {
  // A number of 0 makes a trip without a customer. DRH11 is 10000 in each row, so totals follow
  // from the count of trips.
  addRow(drh, {{"DRH01", number ? key(number) : std::string()},
               {"DRH04", day},
               {"CID12", digits},
               {"DRH11", int64_t(10000)}});
}

// Only the number varies. Some values carry leading blanks, such as the phone, the mail site and
// the origin, so a comparison has to expect them.
CustomerEntry sampleEntry(const std::string& number) {
  CustomerEntry e;
  e.number = number;
  e.regDate = "2024.06.01";
  e.klass = cp("일반");
  e.name = cp("홍길동");
  e.vehicle = cp("서울12가3456");
  e.member = "ab12";
  e.mobile = "010-1234-5678";
  e.phone = " 02-555-1234";
  e.addr1 = cp("서울 성북구 똠동");
  e.addr2 = "12-3 abc";
  e.postcode = "136-010";
  e.mailUser = "hong";
  e.mailSite = "  naver.com";
  e.origin = cp("  역전");
  e.originNote = cp("출구 앞");
  e.dest = cp("시청");
  e.destNote = cp("정문 옆");
  e.memo = cp("메모");
  return e;
}

CardFolder::CardFolder() {
  // The folder must be complete before the tables are opened. A failed step in there returns from
  // that function only, so the open below still runs and reports its own status.
  makeCardFolder(dir.path());
  const xb::Status s = tables.open(dir.path());
  EXPECT_TRUE(s.isOk()) << s.message().toStdString();
}

}  // namespace cardtest
