// Sample data folder for tests.
#include "DataFolderFixture.h"

#include <initializer_list>

#include "TableRows.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace fixture {

namespace {

using Opener = xb::Status (*)(xb::Table&, const std::filesystem::path&);

// Opens one table through its open procedure and adds the rows in order, stopping at the first
// failure and answering it. Rows added before the failure stay in the table. The table is local,
// so each call opens its own and none is shared between steps.
xb::Status fill(const std::filesystem::path& folder, Opener open,
                std::initializer_list<FieldValues> rows) {
  xb::Table t;
  if (xb::Status s = open(t, folder); !s) return s;
  for (const auto& row : rows) {
    if (xb::Status s = tryAddRow(t, row); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace

// Makes the empty tables first, then fills them one after another. Every later step runs only
// while s is still good, so the answer is the first failure and the tables after it stay unfilled.
// The rows refer to each other by number across tables, so a change in one table usually needs the
// matching change in another.
xb::Status buildSampleDataFolder(const std::filesystem::path& folder) {
  if (xb::Status s = data::makeDefaultDataFolder(folder); !s) return s;
  // Numbers are right-aligned to ten characters, nine spaces and a digit here; the same strings
  // serve as customer, shop, driver and reception numbers, so references match exactly.
  const std::string one = "         1", two = "         2", three = "         3";
  // Derived fields are written by hand and must follow their source: for 010-1234-5678, CID12
  // holds the digits 01012345678, SLM12N the last four, 5678, and SLM55 joins name, SLM02 and
  // digits. The third customer has no telephone, so its SLM55 is the name alone.
  xb::Status s = fill(
      folder, DRMTableOpen,
      {{{"SLM01", cp("김철수")}, {"SLM02", cp("12가3456")}, {"SLM03", "3456"},
        {"SLM04", cp("우수")}, {"SLM05", one}, {"SLM07", "2024.01.02"},
        {"SLM12", "010-1234-5678"}, {"CID12", "01012345678"}, {"SLM12N", "5678"},
        {"SLM55", cp("김철수12가345601012345678")}},
       {{"SLM01", cp("이영희")}, {"SLM04", cp("일반")}, {"SLM05", two}, {"SLM07", "2024.02.03"},
        {"SLM27", " 02-555-1234"}, {"CID27", "025551234"}, {"SLM27N", "1234"},
        {"SLM55", cp("이영희025551234")}},
       {{"SLM01", cp("박민수")}, {"SLM04", cp("일반")}, {"SLM05", three},
        {"SLM07", "2024.03.04"}, {"SLM55", cp("박민수")}}});
  if (s) {
    // These figures must agree with the closed trips added to DRH below. Customer 1 has two trips
    // of 10000 and 20000, hence DRS07 2, DRS08 30000 and the later date 2024.05.10; customer 3 has
    // one of 25000. Customer 2 has no trips, so the fields stay unset.
    s = fill(folder, DRSTableOpen,
             {{{"SLM01", cp("김철수")}, {"SLM05", one}, {"DRS06", "2024.05.10"}, {"DRS07", "2"},
               {"DRS08", "30000"}, {"DRH10", one}},
              {{"SLM01", cp("이영희")}, {"SLM05", two}},
              {{"SLM01", cp("박민수")}, {"SLM05", three}, {"DRS06", "2024.05.12"},
               {"DRS07", "1"}, {"DRS08", "25000"}, {"DRH10", two}}});
  }
  if (s) {
    // Only the second shop has a mobile number in SLM12; the message tests count on the first
    // being left out of the recipients.
    s = fill(folder, SLCTableOpen,
             {{{"SLM01", cp("한빛호텔")}, {"SLM05", one}, {"SLM27", "031-123-4567"},
               {"CID27", "0311234567"}, {"SLM27N", "4567"}, {"SLM54", "1"}, {"SLM55", "10"}},
              {{"SLM01", cp("별빛주점")}, {"SLM05", two}, {"SLM12", "010-9876-5432"},
               {"CID12", "01098765432"}, {"SLM12N", "5432"}, {"SLM54", "2"},
               {"SLM53", "3000"}}});
  }
  if (s) {
    // DRN65 is the number without its padding followed by the name, as in 1 and 최기사.
    s = fill(folder, DRNTableOpen,
             {{{"DRN01", one}, {"DRN03", cp("최기사")}, {"DRN06", "010-1111-2222"},
               {"DRN65", "1" + cp("최기사")}},
              {{"DRN01", two}, {"DRN03", cp("정기사")}, {"DRN65", "2" + cp("정기사")}},
              {{"DRN01", three}, {"DRN03", cp("강기사")}, {"DRN65", "3" + cp("강기사")}}});
  }
  if (s) {
    // The second reception leaves DRD10 unset, which is what makes it wait for a driver; the first
    // names driver 1 there.
    s = fill(folder, DRDTableOpen,
             {{{"DRD01", one}, {"DRD02", cp("김철수")}, {"DRD04", "2024.05.15"},
               {"DRD05", "09:30"}, {"DRD06", cp("역전")}, {"DRD08", cp("시청")},
               {"DRD10", one}, {"DRD11", "15000"}, {"DRD12", "010-1234-5678"},
               {"DRD15", "09:10"}, {"DRD30", "1"}, {"CID12", "01012345678"}},
              {{"DRD01", two}, {"DRD02", cp("이영희")}, {"DRD04", "2024.05.15"},
               {"DRD06", cp("시청")}, {"DRD08", cp("공항")}, {"DRD11", "20000"},
               {"DRD15", "10:05"}, {"DRD30", "2"}}});
  }
  if (s) {
    // The third trip carries the ordering shop twice, its number in DRH13C and its name in DRH13,
    // and both must match the first SLC row.
    s = fill(folder, DRHTableOpen,
             {{{"DRH01", one}, {"DRH02", cp("김철수")}, {"DRH04", "2024.05.01"},
               {"DRH10", one}, {"DRH11", "10000"}, {"DRH14", "10000"}, {"DRH15", "08:00"}},
              {{"DRH01", one}, {"DRH02", cp("김철수")}, {"DRH04", "2024.05.10"},
               {"DRH10", one}, {"DRH11", "20000"}, {"DRH14", "20000"}, {"DRH15", "21:30"}},
              {{"DRH01", three}, {"DRH02", cp("박민수")}, {"DRH04", "2024.05.12"},
               {"DRH10", two}, {"DRH11", "25000"}, {"DRH13C", one}, {"DRH13", cp("한빛호텔")},
               {"DRH15", "23:00"}}});
  }
  return s;
}

// Adds to the ordinary sample instead of replacing it, so tests see the short rows beside the wide
// ones. It keeps the same rule: the first failure ends the filling and is answered.
xb::Status buildWideSampleDataFolder(const std::filesystem::path& folder) {
  xb::Status s = buildSampleDataFolder(folder);
  // Ten digits leave no padding in a number. The telephone number is also that of the second
  // sample shop, so it belongs to that shop, the wide customer and the wide shop at once.
  const std::string wide = "1234567890", phone = "010-9876-5432", cid = "01098765432";
  // Hangul takes two bytes a syllable in CP949, so the five-syllable name is 10 bytes and the
  // six-syllable place 12.
  const std::string name = cp("남궁민수정"), place = cp("서울역광장앞");
  if (s) {
    s = fill(folder, DRMTableOpen,
             {{{"SLM01", name}, {"SLM02", cp("서울12가3456")}, {"SLM03", "3456"},
               {"SLM04", cp("우수고객")}, {"SLM05", wide}, {"SLM07", "2024.09.01"},
               {"SLM12", phone}, {"CID12", cid}, {"SLM12N", "5432"}, {"SLM21", "123-456"},
               {"SLM22", cp("서울특별시 종로구 세종대로 이백구십구길")},
               {"SLM27", "031-9876-5432"}, {"CID27", "03198765432"}, {"SLM27N", "5432"},
               {"DRD06", place}, {"DRD08", place}, {"DRM03", "9999"}, {"DRM04", "999999999"},
               {"SLM51", wide}, {"SLM53", wide}}});
  }
  if (s) {
    s = fill(folder, DRSTableOpen,
             {{{"SLM01", name}, {"SLM04", cp("우수고객")}, {"SLM05", wide},
               {"SLM07", "2024.09.01"}, {"SLM12", phone}, {"SLM27", "031-9876-5432"},
               {"DRS03", "999999"},
               {"DRS04", "999999"}, {"DRS05", "999999"}, {"DRS06", "2024.09.01"},
               {"DRS07", "99999"}, {"DRS08", "99999999"}, {"DRS09", "9999"},
               {"DRS10", "999999999"}, {"DRH10", wide}}});
  }
  if (s) {
    // The shop name has fifteen syllables, 30 bytes in CP949.
    s = fill(folder, SLCTableOpen,
             {{{"SLM01", cp("가나다라마바사아자차카타파하한")}, {"SLM04", cp("우수고객")},
               {"SLM05", wide}, {"SLM07", "2024.09.01"}, {"SLM12", phone}, {"CID12", cid},
               {"SLM12N", "5432"}, {"SLM27", "031-9876-5432"}, {"CID27", "03198765432"},
               {"SLM27N", "5432"}, {"SLM53", "999999999"}, {"SLM54", "1"}, {"SLM55", "99"}}});
  }
  if (s) {
    // Here DRN65 reaches 20 bytes: ten digits and a name of five syllables.
    s = fill(folder, DRNTableOpen,
             {{{"DRN01", wide}, {"DRN02", "2024.09.01"}, {"DRN03", cp("제갈기사님")}, {"DRN06", phone},
               {"DRN09", "800101-1234567"}, {"DRN22", "23:59"},
               {"DRN23", "23:59"}, {"DRN40", "999999999"}, {"DRN41", "99"},
               {"DRN65", wide + cp("제갈기사님")}}});
  }
  if (s) {
    // DRD13C points to the wide shop, but DRD13 holds only the first thirteen of its name's
    // fifteen syllables, 26 bytes, so the two texts differ on purpose of width and should not be
    // compared.
    s = fill(folder, DRDTableOpen,
             {{{"DRD01", wide}, {"DRD02", name}, {"DRD04", "2024.05.15"}, {"DRD05", "23:59"},
               {"DRD06", place}, {"DRD07", "23:59"}, {"DRD08", place}, {"DRD09", "23:59"},
               {"DRD10", wide}, {"DRD11", "999999999"}, {"DRD12", phone}, {"DRD13C", wide},
               {"DRD13", cp("가나다라마바사아자차카타파")}, {"DRD14", "999999999"},
               {"DRD15", "23:58"}, {"DRD16", "2024.05.15"}, {"DRD23", "999999999"},
               {"DRD24", "999999999"}, {"DRD30", "9999"}, {"CID12", cid}}});
  }
  if (s) {
    // Amounts stop at seven digits here, where the open reception has nine. The date is the day
    // before that reception, which keeps the two apart.
    s = fill(folder, DRHTableOpen,
             {{{"DRH01", wide}, {"DRH02", name}, {"DRH04", "2024.05.14"}, {"DRH05", "23:59"},
               {"DRH06", place}, {"DRH07", "23:59"}, {"DRH08", place}, {"DRH09", "23:59"},
               {"DRH10", wide}, {"DRH11", "9999999"}, {"DRH12", phone}, {"DRH13C", wide},
               {"DRH13", cp("가나다라마바사아자차카타파")}, {"DRH14", "9999999"},
               {"DRH15", "23:58"}, {"DRH16", "2024.05.14"}, {"DRH23", "9999999"}, {"DRH24", "9999999"},
               {"DRH30", "9999"}, {"CID12", cid}}});
  }
  if (s) {
    // The number is cut to its first eight digits, 12345678, unlike SLM51 in the customer row,
    // which takes all ten.
    s = fill(folder, SLWITHTableOpen,
             {{{"SLM04", cp("우수고객")}, {"SLM042", cp("일반고객")}, {"SLM51", wide.substr(0, 8)},
               {"SLB0211", cp("국민은행본점")}, {"SLB022", cp("보통예금통장")}}});
  }
  if (s) {
    // A known caller's call: the departure fills its 30 bytes, the name its
    // 10 bytes after the card's 11-byte label.
    s = fill(folder, CIDLOGTableOpen,
             {{{"DATE", "2024.05.15"}, {"TIME", "23:59:59"}, {"COM", "TEL4"}, {"TEL", "03198765432"},
               {"DBNAME", "DRM"}, {"CODE", wide}, {"STAT", cp("운행지시")}, {"OPNAME", cp("접수담당자")},
               {"MEMO", cp("고객성명 : ") + name + "\r"},
               {"MEMO2", cp("서울특별시 종로구 세종대로이백")}}});
  }
  if (s) {
    s = fill(folder, SLBANKTableOpen,
             {{{"SLB01", "2024.09.01"}, {"SLB02", cp("국민은행본점")},
               {"SLB03", cp("가나다라마바사아자")}, {"SLB11", "999999999"},
               {"SLB12", "999999999"}, {"SLB13", "999999999"}}});
  }
  return s;
}

}  // namespace fixture
