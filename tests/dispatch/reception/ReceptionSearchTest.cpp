// The reception search: each item over the period, hostile texts, blanks.
#include "ReceptionFixture.h"
#include "dispatch/reception/ReceptionSearch.h"

namespace {

// Each test starts from five receptions, four live and one deleted, and reaches searchReceptions
// through run(), which supplies a ten-day period unless the test gives its own. One customer
// appears inside the period, before it and as a deleted record, so a count of 1 shows that both
// the dates and the delete flag are respected. The search works on the shared table t.drd and
// leaves its filter and current record there, which the later tests read after the call.
class ReceptionSearchTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    add("2026.12.01", "김철수", "01012345678", "역전광장", "시청", "홍길동", "한빛호텔 본점");
    add("2026.12.05", "이영희", "0215880000", "터미널", "역전 앞 상가", "박기사", "");
    add("2026.11.30", "김철수", "01012345678", "역전", "공항", "홍길동", "");
    add("2026.12.06", "It's", "", "", "", "", "");
    add("2026.12.07", "김철수", "01012345678", "역전", "시청", "홍길동", "");
    // Records are numbered in the order of the add() calls, so record 5 is the 2026.12.07 row. It
    // repeats record 1's customer and driver inside the default period: a search that counted
    // deleted rows would find 2 for 김철수, not 1.
    ASSERT_TRUE(t.drd.goTo(5).isOk());
    XB_ASSERT_OK(t.drd.lock());
    XB_ASSERT_OK(t.drd.deleteRecord());
    XB_ASSERT_OK(t.drd.commit());
    XB_ASSERT_OK(t.drd.unlock());
  }
  void add(const char* date, const char* name, const char* phone, const char* from, const char* to,
           const char* driver, const char* shop) {
    addRow(t.drd, {{"DRD04", std::string(date)},
                   {"DRD02", cp(name)},
                   {"CID12", std::string(phone)},
                   {"DRD06", cp(from)},
                   {"DRD08", cp(to)},
                   {"DRD10", cp(driver)},
                   {"DRD13", cp(shop)}});
  }
  // Only the search text goes through cp(); the period's ends are handed on as given, so a test
  // can put any text in them.
  ReceptionSearchResult run(ReceptionSearchItem item, const char* text,
                            const char* from = "2026.12.01", const char* to = "2026.12.10") {
    return searchReceptions(t.drd, {item, cp(text), from, to});
  }
};

struct SearchCase {
  ReceptionSearchItem item;
  const char* text;
  // Expected count, 0 or 1 in this table; the loop derives the expected kind, None or One, from
  // it.
  uint32_t found;
};

TEST_F(ReceptionSearchTest, EachItemFindsItsLiveReceptionsInThePeriod) {
  using I = ReceptionSearchItem;
  const SearchCase cases[] = {
      {I::Telephone, "010-1234-5678", 1},  // 11.30 outside, 12.07 deleted
      {I::Telephone, "없음", 0},           // no digit: "X", never the blank numbers
      {I::Name, "김철수", 1},
      {I::Name, "It's", 1},       // a quote in the text is just text
      {I::Departure, "역전", 1},  // anywhere in the departure
      {I::Destination, "역전", 1},
      {I::Destination, "상가", 1},
      {I::Driver, "홍길동", 1},
      {I::ShopName, "본점", 1},
      {I::Name, "\" .or. .T. .or. \"", 0},
      {I::Name, "' .or. .T. .or. '", 0},
      {I::Departure, "\" $ DRD06 .or. .T. .or. \"", 0},
      {I::ShopName, "' $ DRD13 .or. .T. .or. '", 0},
      {I::Driver, "x') .or. (.T.", 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ReceptionSearchResult r = run(c.item, c.text);
    EXPECT_EQ(r.count, c.found);
    EXPECT_EQ(r.kind, c.found ? ReceptionSearchResult::One : ReceptionSearchResult::None);
  }
}

TEST_F(ReceptionSearchTest, OneMatchStandsOnItAndSeveralAreCountedForTheGrid) {
  // The earlier start lets in record 3 of 11.30 beside record 1, which makes 2; record 5 has the
  // same driver but stays out as deleted.
  ReceptionSearchResult r = run(ReceptionSearchItem::Driver, "홍길동", "2026.11.01");
  EXPECT_EQ(r.kind, ReceptionSearchResult::Several);
  EXPECT_EQ(r.message, cp("해당자료가 2개 존재합니다."));
  r = run(ReceptionSearchItem::Driver, "박기사");
  ASSERT_EQ(r.kind, ReceptionSearchResult::One);
  EXPECT_EQ(t.drd.recNo(), 2u);
  EXPECT_FALSE(t.drd.filter().empty());
}

TEST_F(ReceptionSearchTest, ABlankTextSearchesNothingAndLeavesNoFilter) {
  // This search leaves a filter behind, so the empty filter at the end shows that the blank search
  // removed it.
  run(ReceptionSearchItem::Driver, "박기사");
  const ReceptionSearchResult r = run(ReceptionSearchItem::Name, "   ");
  EXPECT_EQ(r.kind, ReceptionSearchResult::Blank);
  EXPECT_EQ(r.message, cp("찾을 자료가 공백입니다. 다시 입력하세요"));
  EXPECT_TRUE(t.drd.filter().empty());
}

TEST_F(ReceptionSearchTest, AnOddPeriodTextStaysALiteral) {
  // The quote would close a date literal and .T. would then let rows through; taken as plain text,
  // the period matches nothing.
  const ReceptionSearchResult r =
      run(ReceptionSearchItem::Name, "김철수", "2026.12.01' .or. .T. .or. '", "2026.12.10");
  EXPECT_EQ(r.kind, ReceptionSearchResult::None);
}

}  // namespace
