// The archive's search: each item over a period, and typed texts that look
// like expressions found literally.
#include "ClosingFixture.h"
#include "dispatch/closing/ClosedTripSearch.h"
#include "dispatch/reception/ReceptionSearch.h"

// One search: the item searched, the typed text, and how many of the fixture's archive rows must
// be found.
struct SearchCase {
  ClosedTripSearchItem item;
  const char* text;  // UTF-8
  uint32_t want;
};

// WithParamInterface adds the parameter to the ordinary closing fixture; the rows are set up anew
// for each case.
class ClosedTripSearch : public ClosingFixture, public ::testing::WithParamInterface<SearchCase> {
 protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    // This row lies on the first day of the searched period, so finding it also shows that the
    // start day is included. The second row leaves out the vehicle, shop and telephone fields.
    addRow(t.drh, {{"DRH04", std::string("2026.12.01")},
                   {"DRH06", cp("역전\"앞")},
                   {"DRH02", cp("김철수")},
                   {"DRH03", std::string("12GA3456")},
                   {"DRH10", cp("박기사")},
                   {"DRH13", cp("한빛호텔")},
                   {"CID12", std::string("01012345678")}});
    addRow(t.drh, {{"DRH04", std::string("2026.12.05")},
                   {"DRH06", std::string("A'B .or. .T.")},
                   {"DRH02", cp("김철")},
                   {"DRH10", cp("박기사")}});
    addRow(t.drh, {{"DRH04", std::string("2026.11.30")},
                   {"DRH06", cp("역전\"앞")},
                   {"DRH02", cp("김철수")}});  // before the period
  }
};

TEST_P(ClosedTripSearch, FindsTheTextLiterallyWithinThePeriod) {
  const SearchCase& c = GetParam();
  ClosedTripQuery q{c.item, cp(c.text), "2026.12.01", "2026.12.10"};
  const ReceptionSearchResult r = searchWithFilter(t.drh, closedTripSearchFilter(q));
  // A filter that cannot be evaluated must not pass as "nothing found": without this check a
  // refused search could satisfy the cases that want 0.
  ASSERT_NE(r.kind, ReceptionSearchResult::Refused) << r.error.message().toStdString();
  EXPECT_EQ(r.count, c.want);
}

// A lone quote finds 1, as the other row holding it is dated 2026.11.30. The texts with .or. would
// match both rows of the period if read as conditions, but taken literally they find only a
// departure that contains them. The telephone is found despite its dashes, while a text without
// digits finds nothing instead of everything. "김철" finds both names, "김철수" only the longer; a
// blank driver finds none.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosedTripSearch,
    ::testing::Values(SearchCase{ClosedTripSearchItem::Departure, "\"", 1},
                      SearchCase{ClosedTripSearchItem::Departure, "전\"앞", 1},
                      SearchCase{ClosedTripSearchItem::Departure, "' .or. .T. .or. '", 0},
                      SearchCase{ClosedTripSearchItem::Departure, "A'B .or. .T.", 1},
                      SearchCase{ClosedTripSearchItem::Departure, "\") .or. (.T.", 0},
                      SearchCase{ClosedTripSearchItem::Telephone, "010-1234-5678", 1},
                      SearchCase{ClosedTripSearchItem::Telephone, "없음", 0},
                      SearchCase{ClosedTripSearchItem::Vehicle, "3456", 1},
                      SearchCase{ClosedTripSearchItem::ShopName, "한빛", 1},
                      SearchCase{ClosedTripSearchItem::Name, "김철", 2},
                      SearchCase{ClosedTripSearchItem::Name, "김철수", 1},
                      SearchCase{ClosedTripSearchItem::Driver, "박기사", 2},
                      SearchCase{ClosedTripSearchItem::Driver, "   ", 0}));
