// The partner-shop selection: conditions to filter text, the shops they
// select, SLSCOPE.INI, and the label list's mail-only mark.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "customers/selection/ShopMarks.h"
#include "customers/selection/ShopScope.h"
#include "platform/IniFile.h"

using namespace shoptest;

namespace {

// Turns ticked conditions into filter text, marks the shops that pass it and reads the marks back,
// over three shops written afresh for each test. shopConditionFilter makes the text from the
// settings, markShopsPassing writes a token into SLM99 of the passing rows, and selected() walks
// the table to list the shops carrying that token. These steps share one table, and selected()
// moves its current row and leaves it in record order. The stored settings and the mail-only
// toggle are checked on the same fixture.
struct ShopSelection : ::testing::Test {
  ShopFolder f;
  xb::Table& slc = f.tables.slc;

  void SetUp() override {
    const struct {
      int number;
      const char* name;
      const char* code;
      const char* street;
      const char* mail;
    } shops[] = {{1, "Han \"Big\" Mart", "01", "Seoul Gangnam", "1"},
                 {20, "Kim Store", "02", "Busan Jung", "0"},
                 {100, "Han Bakery", "01", "Seoul Jongno", " "}};
    // The rows are appended in this order, so shops 1, 20 and 100 become records 1, 2 and 3; the
    // mail mark test reaches them by those record numbers.
    for (const auto& s : shops)
      addRow(slc, {{"SLM05", shopKey(s.number)},
                   {"SLM01", std::string(s.name)},
                   {"SLC06", std::string(s.code)},
                   {"SLM22", std::string(s.street)},
                   {"SLM39", std::string(s.mail)}});
  }
  std::string selected(const std::string& token) {
    std::string numbers;
    slc.setOrder(0);
    for (xb::Status s = slc.goTop(); s && !slc.eof(); s = slc.skip(1))
      if (slc.getString("SLM99") == token) numbers += std::to_string(slc.getInt("SLM05")) + " ";
    return numbers;
  }
};

TEST_F(ShopSelection, TicksMakeTheFilterAndSelectTheirShops) {
  using K = ShopScopeKey;
  struct Case {
    std::vector<std::pair<K, std::pair<std::string, std::string>>> ticks;
    std::string filter;
    std::string shops;
  };
  // Bounds compare as text ten characters wide: where the key of 20 still has a blank, the key of
  // 100 already has its "1", so 100 sorts after 20. Unpadded, "100" would sort before "20" and
  // pass. The conditions follow a fixed order, not that of the ticks: the last case ticks SLM22
  // first, yet SLM05 leads its filter.
  const std::vector<Case> cases = {
      {{}, ".T.", "1 20 100 "},
      // Right-aligned bounds: 1 to 20 is not 100.
      {{{K::SLM05, {padShopNumber("1"), padShopNumber("20")}}},
       ".T. .and. ( SLM05 >= \"         1\" ) .and. ( SLM05 <= \"        20\")",
       "1 20 "},
      {{{K::SLM01, {"  Han ", ""}}, {K::SLM06, {"01", ""}}},
       ".T. .and. ( \"Han\" $ SLM01 ) .and. ( SLC06 = \"01\" )",
       "1 100 "},
      {{{K::SLM22, {"Seoul", ""}}, {K::SLM05, {padShopNumber("50"), padShopNumber("999")}}},
       ".T. .and. ( SLM05 >= \"        50\" ) .and. ( SLM05 <= \"       999\") .and. ( \"Seoul\" "
       "$ SLM22 )",
       "100 "},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ShopScopeSettings settings;
    for (const auto& [key, values] : c.ticks) settings[key] = {true, values.first, values.second};
    EXPECT_EQ(shopConditionFilter(settings), c.filter);
    // Each case draws on its own token, "0001" to "0004", so a mark left in SLM99 by an earlier
    // case is not counted here.
    const std::string token = "000" + std::to_string(++n);
    int count = 0;
    XB_ASSERT_OK(markShopsPassing(slc, shopConditionFilter(settings), token, &count));
    EXPECT_EQ(selected(token), c.shops);
    EXPECT_EQ(slc.filter(), "");
  }
}

TEST_F(ShopSelection, AQuoteInANameIsLiteralAndARefusedFilterMarksNothing) {
  ShopScopeSettings settings;
  // The value holds the same quote that delimits text in the filter, so it has to be taken
  // literally to find shop 1.
  settings[ShopScopeKey::SLM01] = {true, "\"Big\"", ""};
  int count = 0;
  XB_ASSERT_OK(markShopsPassing(slc, shopConditionFilter(settings), "0007", &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(selected("0007"), "1 ");

  // count still holds 1 from the call above, so the 0 expected below means that a refused filter
  // resets it.
  const xb::Status s = markShopsPassing(slc, ".T. .and. ( SLM01 $ ", "0008", &count);
  EXPECT_FALSE(s.isOk());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(selected("0008"), "");
}

TEST_F(ShopSelection, SettingsRoundTripWithPaddedBoundsAndTrimmedTexts) {
  ShopScopeSettings settings;
  settings[ShopScopeKey::SLM05] = {true, "3", "40"};
  settings[ShopScopeKey::SLM01] = {false, "  Han  ", ""};
  settings[ShopScopeKey::SLM07] = {true, "2024.01.01", "2024.12.31"};
  ASSERT_TRUE(saveShopScope(f.programLog(), settings));
  const IniFile ini(f.programLog() / "SLSCOPE.INI");
  EXPECT_EQ(ini.readString("CORPSCOPE", "CSLM05", ""), "Y");
  EXPECT_EQ(ini.readString("CORPSCOPE", "CSLM01", ""), "N");
  const ShopScopeSettings back = loadShopScope(f.programLog());
  EXPECT_EQ(back[ShopScopeKey::SLM05].from, padShopNumber("3"));
  EXPECT_EQ(back[ShopScopeKey::SLM05].to, "        40");
  // An unticked condition keeps its text, so the operator finds it again when ticking the box
  // later.
  EXPECT_EQ(back[ShopScopeKey::SLM01].from, "Han");
  EXPECT_FALSE(back[ShopScopeKey::SLM01].ticked);
  EXPECT_EQ(back[ShopScopeKey::SLM07].to, "2024.12.31");
}

TEST_F(ShopSelection, MailMarkSelectsOnlyShopsThatReceiveMail) {
  slc.setOrder(0);
  XB_ASSERT_OK(slc.goTop());
  XB_ASSERT_OK(toggleMailMark(slc, "0042"));  // shop 1, mail "1": selected
  // The toggle moves on to the next row, so one step back returns to shop 1 before the next
  // toggle.
  XB_ASSERT_OK(slc.skip(-1));
  XB_ASSERT_OK(toggleMailMark(slc, "0042"));  // again: cleared
  XB_ASSERT_OK(slc.skip(-1));
  XB_ASSERT_OK(toggleMailMark(slc, "0042"));
  EXPECT_EQ(selected("0042"), "1 ");
  // Shops 20 ("0") and 100 (blank) carry an old mark; Enter clears it.
  for (int recNo : {2, 3}) {
    XB_ASSERT_OK(slc.goTo(recNo));
    XB_ASSERT_OK(slc.lock());
    XB_ASSERT_OK(slc.setString("SLM99", "0042"));
    XB_ASSERT_OK(slc.commit());
    XB_ASSERT_OK(slc.unlock());
    XB_ASSERT_OK(toggleMailMark(slc, "0042"));
  }
  EXPECT_EQ(selected("0042"), "1 ");
  XB_ASSERT_OK(slc.goBottom());
  XB_ASSERT_OK(slc.skip(1));
  XB_EXPECT_OK(toggleMailMark(slc, "0042"));  // at eof: nothing
}

}  // namespace
