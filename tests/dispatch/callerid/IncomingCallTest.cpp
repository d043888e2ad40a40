// The incoming-call look-up and log row on a fixture data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/serving/FolderTableOpener.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "dispatch/callerid/IncomingCall.h"
#include "platform/CodePage.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"

namespace {

// Runs logIncomingCall on small tables holding one shop, two customers and one statistics row. A
// call's number is looked up among the shops and then the customers, the caller's card is built,
// and a row is added to CIDLOG, which the tests read back. SetUp creates and fills the files
// before it opens them through tables. A test changes context, for its label or for call counting,
// before it logs a call.
struct Fixture : ::testing::Test {
  TempDir dir;
  CidTables tables;
  IncomingCallContext context{"2024.05.06", "09:10:11", "TEL1", false};

  void SetUp() override {
    ASSERT_TRUE(SLCTableCreate(dir / "SLC.DBF").isOk());
    ASSERT_TRUE(DRMTableCreate(dir / "DRM.DBF").isOk());
    ASSERT_TRUE(DRSTableCreate(dir / "DRS.DBF").isOk());
    ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF").isOk());
    // Codes are right-aligned in ten columns and must be written with their blanks. The CID
    // columns hold the bare digits that the look-up compares, while the SLM columns hold the
    // numbers as the card shows them.
    addRow(dir / "SLC.DBF", {{"SLM05", "        12"},
                             {"SLM01", cp("가나식당")},
                             {"SLM12", "010-1111-2222"},
                             {"SLM22", cp("서울 중구")},
                             {"SLM23", "1-2"},
                             {"SLM27", "  02-555-6666"},
                             {"SLM34B", "031-777-8888"},
                             {"CID27", "025556666"},
                             {"CID34B", "0317778888"},
                             {"CID13", "0150000000"}});
    // Some texts carry stray blanks on purpose: the card and MEMO2 are expected to trim them
    // before joining them to their neighbours.
    addRow(dir / "DRM.DBF", {{"SLM05", "         7"},
                             {"SLM01", cp("홍길동")},
                             {"SLM02", cp("12가3456")},
                             {"SLM12", "010-2222-3333"},
                             {"CID12", "01022223333"},
                             {"SLM27", " 031-123-4567"},
                             {"CID27", "0311234567"},
                             {"DRM05", "M-77"},
                             {"SLM22", cp("수원  ")},
                             {"SLM23", cp("팔달구")},
                             {"DRD06", cp("수원역")},
                             {"DRM01", cp(" 3번 출구 ")},
                             {"DRD08", cp("서울역")},
                             {"DRM02", cp("광장")},
                             {"SLM07", "2020.01.02"},
                             {"SLM51", "A"},
                             {"SLM52", "B"},
                             {"SLM53", "C"}});
    // The statistics hang on the customer's code. The 41 trips are the starting point of the count
    // checks below.
    addRow(dir / "DRS.DBF", {{"SLM05", "         7"},
                             {"DRS03", "1500"},
                             {"DRS06", "2024.04.01"},
                             {"DRS07", "41"},
                             {"DRS08", "1234567"}});
    // A customer without statistics whose home number is also a shop's.
    addRow(dir / "DRM.DBF", {{"SLM05", "         8"},
                             {"SLM01", cp("김철수")},
                             {"CID27", "025556666"},
                             {"CID12", "01099998888"}});
    ASSERT_TRUE(tables.open(dir.path()).isOk());
  }

  // The last log row.
  xb::Table& lastRow() {
    // Log rows are appended, so the bottom row is the call logged last.
    EXPECT_TRUE(tables.CIDLOG.goBottom().isOk());
    return tables.CIDLOG;
  }
  int64_t trips() {
    EXPECT_TRUE(tables.DRS.seek("         7").isOk());
    return tables.DRS.getInt("DRS07");
  }
};

TEST_F(Fixture, ShopCallerGetsTheShopCard) {
  // The blanks after the number must neither spoil the match nor reach the log.
  IncomingCallResult r = logIncomingCall(tables, context, "0317778888  ");
  ASSERT_TRUE(r.status.isOk());
  xb::Table& log = lastRow();
  EXPECT_EQ(log.getTrimmed("DBNAME"), "SLC");
  EXPECT_EQ(log.getString("CODE"), "        12");
  EXPECT_EQ(log.getTrimmed("TEL"), "0317778888");
  EXPECT_EQ(log.getMemo("MEMO2"), "");
  std::string card = log.getMemo("MEMO");
  // The name fills 30 bytes. Four Korean characters take 8 bytes in the code page, which leaves 22
  // blanks.
  EXPECT_EQ(card.substr(0, card.find("\r\xC8\xDE")),  // up to "휴 대 폰"
            cp("관리번호 : 12\r업 소 명 : 가나식당") + std::string(30 - 8, ' '));
  // The stored number has two leading blanks, which the card drops.
  EXPECT_NE(card.find(cp("\r전화번호 : 02-555-6666")), std::string::npos);
  EXPECT_NE(card.find(cp("\r전화번호 : ")), std::string::npos);
}

// Customer 8 has 025556666 as well, but the shop is answered. The digits in CID13 find nobody.
// Counting is on, and the trips still stay at 41 because neither call came from customer 7.
TEST_F(Fixture, ShopWinsOverCustomerAndThePagerIsNotSearched) {
  context.countCalls = true;
  EXPECT_EQ(logIncomingCall(tables, context, "025556666").dbName, "SLC");
  EXPECT_EQ(logIncomingCall(tables, context, "0150000000").dbName, "");
  EXPECT_EQ(trips(), 41);
}

// The first call raises the trips from 41 to 42, so the second card shows 42 and today's date as
// the last one. Only after that card is built does the second call store 43. The two calls use the
// home and the mobile number, and both must lead to customer 7.
TEST_F(Fixture, CustomerCardShowsStatisticsBeforeTheCall) {
  context.countCalls = true;
  ASSERT_TRUE(logIncomingCall(tables, context, "0311234567").status.isOk());
  IncomingCallResult second = logIncomingCall(tables, context, "01022223333");
  xb::Table& log = lastRow();
  EXPECT_EQ(log.getTrimmed("DBNAME"), "DRM");
  EXPECT_EQ(log.getString("CODE"), "         7");
  // Widths count bytes of the code page, not characters: the second address line has 6 bytes of
  // text and 34 blanks to make 40. The amounts get thousands separators, so 1234567 becomes
  // 1,234,567.
  std::string expected =
      cp("고객성명 : 홍길동    \r차량정보 : 12가3456                  \r"
         "휴 대 폰 : 010-2222-3333 \r전화번호 : 031-123-4567 \r회원번호 : M-77          \r"
         "주    소 : 수원\r           팔달구") +
      std::string(34, ' ') +
      cp("\r도 착 지 : 서울역 광장\r거래횟수 : 42    거래금액 : 1,234,567\r"
         "누적포인트 : 1,500 (이용실적)\r\r등록일자 : 2020.01.02 최종거래 : 2024.05.06\r"
         "기념일자 : A          B          C         ");
  EXPECT_EQ(log.getMemo("MEMO"), expected);
  EXPECT_EQ(second.card, expected);
  EXPECT_EQ(log.getMemo("MEMO2"), cp("수원역 3번 출구"));
  EXPECT_EQ(trips(), 43);
  EXPECT_EQ(tables.DRS.getTrimmed("DRS06"), "2024.05.06");
}

TEST_F(Fixture, ALookUpThroughAServerThatWentAwayIsToldAndTheCallStillLogged) {
  // Port 0 lets the system choose a free port, which is why the link asks the server for its port
  // afterwards.
  xb::TableServer server(xb::TableServerSettings{dir.path(), "127.0.0.1", 0, "pw"},
                         data::folderTableOpener());
  XB_ASSERT_OK(server.start());
  std::shared_ptr<xb::ServerLink> link;
  XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", server.port(), "SYSDBA", "pw",
                                       std::chrono::seconds(10), &link));
  CidTables served;
  XB_ASSERT_OK(served.open(data::TableSource(dir.path(), link, true)));
  ASSERT_TRUE(served.DRM.isServed());
  // Shows that the look-up works while the server runs, so the failures below come from stopping
  // it.
  EXPECT_EQ(logIncomingCall(served, context, "0311234567").dbName, "DRM");
  server.stop();
  // One number is a customer's and the other a shop's. The result keeps two states apart: status
  // tells whether the call was logged, lookup whether the caller could be searched for.
  for (const char* number : {"0311234567", "025556666"}) {
    SCOPED_TRACE(number);
    IncomingCallResult r = logIncomingCall(served, context, number);
    XB_EXPECT_OK(r.status);  // the call is logged all the same
    EXPECT_FALSE(r.lookup.isOk());
    EXPECT_TRUE(r.lookup.message().contains(QStringLiteral("다시 시작하십시오")))
        << r.lookup.message().toStdString();
    EXPECT_EQ(r.dbName, "");
    xb::Table& log = served.CIDLOG;
    ASSERT_TRUE(log.goBottom().isOk());
    EXPECT_EQ(log.getTrimmed("TEL"), number);
    EXPECT_EQ(log.getTrimmed("CODE"), "");
    // The failure text takes the place of the card, so the operator can tell a failed look-up from
    // an unknown caller.
    EXPECT_EQ(cp949::toQString(log.getMemo("MEMO")), lookupFailedText(r.lookup));
    EXPECT_TRUE(lookupFailedText(r.lookup).startsWith(QStringLiteral("발신자 조회 실패: ")));
  }
}

TEST_F(Fixture, CallsAreNotCountedWhenSwitchedOff) {
  logIncomingCall(tables, context, "0311234567");
  EXPECT_EQ(trips(), 41);
  EXPECT_EQ(tables.DRS.getTrimmed("DRS06"), "2024.04.01");
}

// Customer 8 has no row in DRS. Even with counting on, the card must come out with zeros and an
// empty last date.
TEST_F(Fixture, CustomerWithoutStatisticsGetsZeros) {
  context.countCalls = true;
  IncomingCallResult r = logIncomingCall(tables, context, "01099998888");
  EXPECT_EQ(r.dbName, "DRM");
  EXPECT_NE(r.card.find(cp("거래횟수 : 0    거래금액 : 0\r누적포인트 : 0 (이용실적)")),
            std::string::npos);
  EXPECT_NE(r.card.find(cp("최종거래 : \r")), std::string::npos);
}

TEST_F(Fixture, UnknownWithheldShortAndQuotedNumbers) {
  struct Case {
    std::string number;
    std::string tel;
    bool withheld;
  };
  const std::vector<Case> cases = {
      {"0519998888", "0519998888", false},
      {"", "", true},
      {"   ", "", true},
      {"0311", "0311", false},  // begins a customer's number: not that customer
      {"031123456", "031123456", false},
      {"03\"1'1]", "03\"1'1]", false},  // quotes from a confused box
  };
  // With counting on, a wrong match with customer 7 would also move the trips away from 41, which
  // is checked after the loop.
  context.countCalls = true;
  for (const Case& c : cases) {
    IncomingCallResult r = logIncomingCall(tables, context, c.number);
    ASSERT_TRUE(r.status.isOk()) << c.number;
    xb::Table& log = lastRow();
    EXPECT_EQ(log.getTrimmed("DATE"), "2024.05.06");
    EXPECT_EQ(log.getTrimmed("TIME"), "09:10:11");
    EXPECT_EQ(log.getTrimmed("COM"), "TEL1");
    EXPECT_EQ(log.getTrimmed("TEL"), c.tel) << c.number;
    EXPECT_EQ(log.getBool("NULL"), c.withheld);
    EXPECT_EQ(log.getTrimmed("STAT"), c.withheld ? cp("미표시") : "");
    EXPECT_EQ(log.getTrimmed("DBNAME"), "");
    EXPECT_EQ(log.getTrimmed("CODE"), "");
    EXPECT_EQ(log.getMemo("MEMO"), "");
  }
  EXPECT_EQ(trips(), 41);
  uint32_t rows = 0;
  // The condition holds for every record, so this counts the whole log: one row for each call,
  // withheld ones included.
  ASSERT_TRUE(tables.CIDLOG.countWhere(".T.", &rows).isOk());
  EXPECT_EQ(rows, cases.size());
}

// The look-up seeks the digit-key tags; what it answers must stay what a
// walk over the whole table in natural order would answer.
TEST_F(Fixture, KeySeeksAnswerAsAWalkInTableOrderWould) {
  // The customer rows are added to the file while the tables are closed; opening them again
  // further down makes the new rows visible to the look-up.
  tables.close();
  const auto drm = dir / "DRM.DBF";
  addRow(drm, {{"SLM05", "         9"}, {"CID12", "0311234567"}});     // 7's home number
  addRow(drm, {{"SLM05", "        10"}, {"CID27", "01099998888"}});    // 8's mobile
  addRow(drm, {{"SLM05", "        11"}, {"CID27", "12345"}});          // too short for the tags
  addRow(drm, {{"SLM05", "        12"}, {"CID12", "0101234567890"}});  // fills the field
  addRow(drm, {{"SLM05", "        13"}, {"CID12", "0327776666"}});
  addRow(drm, {{"SLM05", "        14"}, {"CID27", "0327776666"}});
  {
    xb::Table table;  // the first holder of 032-777-6666 is deleted
    ASSERT_TRUE(table.open(drm).isOk());
    // Customers 7 and 8 are records 1 and 2 and the added ones follow from 3, so record 7 is
    // customer 13. With it deleted, 0327776666 must lead to customer 14.
    ASSERT_TRUE(table.goTo(7).isOk());
    ASSERT_TRUE(table.lock().isOk());
    ASSERT_TRUE(table.deleteRecord().isOk());
    ASSERT_TRUE(table.unlock().isOk());
  }
  ASSERT_TRUE(tables.open(dir.path()).isOk());
  // 0311234567 is held by customers 7 and 9 in different columns, and the earlier record wins.
  // "1234" and "123456" must not match the stored "12345". The number of 14 digits must not match
  // customer 12 after being cut to the 13 that fit the field.
  struct Case {
    const char* number;
    const char* code;  // "" for nobody
  } cases[] = {
      {"0311234567", "7"},    {"01099998888", "8"}, {"12345", "11"},
      {"1234", ""},           {"123456", ""},       {"0101234567890", "12"},
      {"01012345678901", ""}, {"0327776666", "14"}, {"031123456", ""},
  };
  for (const Case& c : cases) {
    IncomingCallResult r = logIncomingCall(tables, context, c.number);
    ASSERT_TRUE(r.status.isOk()) << c.number;
    EXPECT_EQ(r.dbName, *c.code ? "DRM" : "") << c.number;
    // Pads the short code to ten columns: "7" gets nine blanks in front.
    EXPECT_EQ(r.code, *c.code ? std::string(10 - strlen(c.code), ' ') + c.code : "") << c.number;
    // A seek needs an index order, but callers must find the table in natural order, 0, after each
    // look-up.
    EXPECT_EQ(tables.DRM.order(), 0) << "the customers' order is kept";
    EXPECT_EQ(tables.SLC.order(), 0) << "the shops' order is kept";
  }
}

// The COM field holds five characters, so "/dev/pts/7" is stored as "/dev/" and the call is logged
// all the same.
TEST_F(Fixture, LabelIsCutToTheField) {
  context.label = "/dev/pts/7";
  logIncomingCall(tables, context, "0519998888");
  EXPECT_EQ(lastRow().getString("COM"), "/dev/");
}

}  // namespace
