// The multi-criteria selection without its window: settings, filter texts
// and the two marking phases on a small customer file.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CardFixture.h"
#include "customers/selection/GuestScopeConditions.h"
#include "customers/selection/GuestScopeRun.h"
#include "customers/selection/SelectionMark.h"
#include "platform/IniFile.h"

using namespace cardtest;

namespace {

// Follows a customer selection from ticked conditions to the tokens written into the customer
// rows. Settings are normalised, turned into one filter text for the statistics table and one for
// the customer table, and handed to a run that marks matching customers in SLM99. A run with trip
// conditions alone leaves its marks under the opener's token, while a match on customer conditions
// is returned under a new one in resultToken. The table-driven cases and the refusal tests share a
// file of five customers; the last tests need only settings or an INI file.
const QDate kToday(2026, 12, 12);
const std::string kToken = "111111";

struct Case {
  const char* name;
  std::function<void(GuestScopeSettings&)> tick;
  bool smsOnly;
  std::set<int> marked;  // numbers carrying the token the opener ends with
  // Whether the run is expected to hand back a token of its own; when false, the marks are looked
  // up under the opener's.
  bool resultToken;
};

// The upper bound may be left out for conditions that take a single value, such as a name or part
// of an address.
void tick(GuestScopeSettings& s, ScopeKey k, std::string from, std::string to = {}) {
  s[k].ticked = true;
  s[k].from = std::move(from);
  s[k].to = std::move(to);
}

// Five customers; 4 has no statistics row, 2 never rode.
class ScopeFile : public ::testing::Test {
 protected:
  CardFolder folder;

  void SetUp() override {
    xb::Table& drm = folder.tables.drm;
    xb::Table& drs = folder.tables.drs;
    auto customer = [&](int n, const std::string& name, const std::string& cid12, bool smsNo,
                        const std::string& third = {}) {
      // Indexed by customer number, with slot 0 unused. Searching for the street text followed by
      // 99 finds customer 1 (99) and 3 (995), but not 5 (199), where another digit comes between.
      const std::string addresses[] = {"", "99", "", "995", "", "199"};
      addRow(drm, {{"SLM05", key(n)},
                   {"SLM01", name},
                   {"CID12", cid12},
                   {"SMS_NO", std::string(smsNo ? "T" : "F")},
                   {"SLM53", third},
                   {"SLM22", cp("서울성북구창1동") + addresses[n]}});
    };
    customer(1, cp("김철수"), "01012345678", false);
    customer(2, cp("김영희"), "01011112222", true);
    customer(3, cp("박민수"), "0212345678", false, "2026.12.12");
    // The quotation mark inside this name checks that a searched text containing one still makes a
    // valid filter.
    customer(4, cp("김\"철"), "0109998888", false);
    customer(5, cp("이순신"), "01055556666", false);
    auto stats = [&](int n, int64_t trips, const std::string& last) {
      // The amount is derived from the trips, so customer 1 with 5 trips has 50000.
      addRow(drs, {{"SLM05", key(n)}, {"DRS07", trips}, {"DRS08", trips * 10000}, {"DRS06", last}});
    };
    stats(1, 5, "2026.03.01");
    stats(2, 0, "");
    stats(3, 2, "2025.05.01");
    stats(5, 9, "2026.06.01");
  }

  // A run over the folder's tables with the opener's token.
  GuestScopeRun newRun() {
    GuestScopeRun run;
    run.customers = &folder.tables.drm;
    run.statistics = &folder.tables.drs;
    run.selectionToken = kToken;
    return run;
  }

  // Clears the customer filter before it walks the table, so that marks on hidden rows are found
  // too. A filter set by the caller is gone afterwards.
  std::set<int> carrying(const std::string& token) {
    xb::Table& drm = folder.tables.drm;
    (void)drm.setFilter("");
    std::set<int> numbers;
    for (xb::Status s = drm.goTop(); s && !drm.eof(); s = drm.skip(1))
      if (drm.getTrimmed("SLM99") == token) numbers.insert(int(drm.getInt("SLM05")));
    return numbers;
  }
};

class Scope : public ScopeFile, public ::testing::WithParamInterface<Case> {};

TEST_P(Scope, MarksExactlyTheMatchingCustomers) {
  const Case& c = GetParam();
  GuestScopeSettings s;
  c.tick(s);
  ScopeTexts texts;
  // Normalising comes first: the first case enters its upper trip count as "999,999", and the
  // separator has to go before the text becomes a numeric comparison.
  XB_ASSERT_OK(buildScopeTexts(normalizeGuestScope(s), &texts));
  GuestScopeRun run = newRun();
  run.smsOnly = c.smsOnly;
  int steps = 0;
  run.progress = [&](int, int) { ++steps; };
  XB_ASSERT_OK(runGuestScope(run, texts));
  EXPECT_EQ(!run.resultToken.empty(), c.resultToken);
  // The marks are read under the token the opener would end up with: the run's new one if there is
  // one, otherwise the one it started with.
  EXPECT_EQ(carrying(run.resultToken.empty() ? kToken : run.resultToken), c.marked);
  // The run borrows the statistics table and must return it without a filter.
  EXPECT_TRUE(folder.tables.drs.filter().empty());
  // Progress is reported when there is something to mark; the case without a match expects no call
  // at all.
  EXPECT_EQ(steps > 0, !c.marked.empty());
}

TEST_F(ScopeFile, CustomersMeetingOnlyTheTripConditionsAreNotLeftSelected) {
  // 1, 3 and 5 rode; none of them is called "최".
  GuestScopeSettings s;
  tick(s, ScopeKey::DRS07, "1", "999999");
  tick(s, ScopeKey::SLM01, cp("최"));
  ScopeTexts texts;
  XB_ASSERT_OK(buildScopeTexts(normalizeGuestScope(s), &texts));
  GuestScopeRun run = newRun();
  XB_ASSERT_OK(runGuestScope(run, texts));
  // The first phase has already marked the three riders, although none of them survives the name
  // condition.
  EXPECT_EQ(run.markedByStatistics, 3);
  // A new token is returned even though no row carries it. Staying with the opener's token would
  // present the three riders as the result.
  ASSERT_FALSE(run.resultToken.empty());
  EXPECT_NE(run.resultToken, kToken);
  EXPECT_TRUE(carrying(run.resultToken).empty());
}

TEST_F(ScopeFile, ARefusedFilterStopsBeforeMarkingUnderTheOpenersFilter) {
  // The opener shows a range; a condition the engine refuses must not leave
  // the run marking every customer of that range.
  xb::Table& drm = folder.tables.drm;
  // Limits the opener's view to customers 1 to 3, the rows that would be marked if a refused
  // filter were ignored.
  XB_ASSERT_OK(drm.setFilter("SLM05 <= " + xb::quoteLiteral(key(3))));
  // The first pair breaks the statistics filter and the second the customer filter, so both phases
  // are made to fail.
  for (ScopeTexts texts : {ScopeTexts{"DRS07 >= (", ""}, ScopeTexts{"", "SLM01 = ("}}) {
    GuestScopeRun run = newRun();
    const xb::Status s = runGuestScope(run, texts);
    EXPECT_FALSE(s.isOk());
    EXPECT_FALSE(s.message().isEmpty());
    EXPECT_TRUE(run.resultToken.empty());
    // No row may carry even the opener's token, which shows that the run stopped before it marked
    // anything.
    EXPECT_TRUE(carrying(kToken).empty());
  }
}

// A condition on statistics cannot reach customer 4, who has no row there. The dormant case
// therefore expects customer 2, whose last date is blank, and 3, who last rode on 2025.05.01,
// while 1 and 5 rode within the given dates and drop out.
INSTANTIATE_TEST_SUITE_P(
    Conditions, Scope,
    ::testing::Values(Case{"TripCountOnly",
                           [](auto& s) { tick(s, ScopeKey::DRS07, "1", "999,999"); },
                           false,
                           {1, 3, 5},
                           false},
                      Case{"NameOnly",
                           [](auto& s) { tick(s, ScopeKey::SLM01, cp("김")); },
                           false,
                           {1, 2, 4},
                           true},
                      Case{"TripsAndName",
                           [](auto& s) {
                             // The trip condition holds for 1, 3 and 5 and the name for 1, 2 and
                             // 4, so only customer 1 meets both.
                             tick(s, ScopeKey::DRS07, "1", "999999");
                             tick(s, ScopeKey::SLM01, cp("김"));
                           },
                           false,
                           {1},
                           true},
                      Case{"TextMessageMode",
                           [](auto& s) { tick(s, ScopeKey::SLM01, cp("김")); },
                           true,
                           {1, 4},
                           true},
                      Case{"DormantIncludesNeverRidden",
                           [](auto& s) { tick(s, ScopeKey::DRS06X, "2026.01.01", "2026.12.12"); },
                           false,
                           {2, 3},
                           false},
                      Case{"ThirdAnniversary",
                           [](auto& s) { tick(s, ScopeKey::SLM51, "2026.12.12", "2026.12.12"); },
                           false,
                           {3},
                           true},
                      Case{"NameWithAQuote",
                           [](auto& s) { tick(s, ScopeKey::SLM01, cp("김\"철")); },
                           false,
                           {4},
                           true},
                      Case{"AddressPart",
                           [](auto& s) { tick(s, ScopeKey::SLM22, cp("창1동99")); },
                           false,
                           {1, 3},
                           true},
                      Case{"NothingMatches",
                           [](auto& s) { tick(s, ScopeKey::SLM01, cp("최")); },
                           false,
                           {},
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScopeTexts, AnEmptiedCountOrAmountIsRefused) {
  for (ScopeKey k : {ScopeKey::DRS07, ScopeKey::DRS08}) {
    GuestScopeSettings s;
    // The missing lower bound is an error with a message, not an open or zero limit.
    tick(s, k, "", "100");
    ScopeTexts texts;
    const xb::Status st = buildScopeTexts(normalizeGuestScope(s), &texts);
    EXPECT_FALSE(st.isOk());
    EXPECT_FALSE(st.message().isEmpty());
  }
}

TEST(ScopeTexts, NumbersArePaddedAndAmountsReducedToDigits) {
  GuestScopeSettings s;
  // Blanks on either side are stripped before padding, so both entries become keys of the same
  // form as the stored SLM05.
  tick(s, ScopeKey::SLM05, " 1", "50 ");
  tick(s, ScopeKey::DRS08, "1,000", "1,000,000");
  s = normalizeGuestScope(s);
  EXPECT_EQ(s[ScopeKey::SLM05].from, key(1));
  EXPECT_EQ(s[ScopeKey::SLM05].to, key(50));
  EXPECT_EQ(s[ScopeKey::DRS08].to, "1000000");
  ScopeTexts texts;
  XB_ASSERT_OK(buildScopeTexts(s, &texts));
  // The amount stands in the filter without quotes or separators, so it is compared as a number.
  EXPECT_NE(texts.statistics.find("DRS08 <= 1000000"), std::string::npos);
}

TEST(ScopeSettings, WrittenAndReadBackWithTheDatesReset) {
  TempDir dir;
  const auto ini = guestScopeIni(dir.path());
  // No INI file exists yet, so these values are the built-in defaults.
  GuestScopeSettings fresh = loadGuestScope(ini, kToday);
  EXPECT_EQ(fresh[ScopeKey::DRS07].from, "1");
  EXPECT_EQ(fresh[ScopeKey::DRS08].to, "1000000");
  GuestScopeSettings s = fresh;
  // Both date conditions get old dates and a tick, so the reload shows what is kept for each.
  tick(s, ScopeKey::DRS06, "2020.01.01", "2020.02.02");
  tick(s, ScopeKey::DRS06X, "2020.01.01", "2020.02.02");
  tick(s, ScopeKey::SLM01, cp("김"));
  ASSERT_TRUE(saveGuestScope(ini, s));
  // The upper bound is stored under the condition's name with a T in front.
  EXPECT_EQ(IniFile(ini).readString("DRGScope", "TDRS06", ""), "2020.02.02");
  const GuestScopeSettings back = loadGuestScope(ini, kToday);
  EXPECT_TRUE(back[ScopeKey::SLM01].ticked);
  EXPECT_EQ(back[ScopeKey::SLM01].from, cp("김"));
  EXPECT_TRUE(back[ScopeKey::DRS06X].ticked);
  // The two date conditions differ on reload: DRS06 loses its tick, while DRS06X keeps its own and
  // only has its dates replaced.
  EXPECT_FALSE(back[ScopeKey::DRS06].ticked);
  // Saved dates give way to ones worked out from the day passed in: with 2026.12.12, DRS06 starts
  // at 2026.01.01 and DRS06X ends on the day itself.
  EXPECT_EQ(back[ScopeKey::DRS06].from, "2026.01.01");
  EXPECT_EQ(back[ScopeKey::DRS06X].to, "2026.12.12");
  EXPECT_EQ(back[ScopeKey::SLM51].from, "2026.12.12");
}

}  // namespace
