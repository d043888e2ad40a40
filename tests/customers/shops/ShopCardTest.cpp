// The partner-shop card's model: seeking a shop with an entry pending,
// deleting and where the card stands afterwards, and commands without a row.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "customers/shops/ShopCard.h"
#include "customers/shops/ShopKeys.h"

using namespace shoptest;

// Drives the card's model without a window: seeking a shop by number, entering a new one,
// deleting, and the small helpers for order names and ledger keys. The card works on the shared
// shop table, so its effect is read from that table's current row and record count as well as from
// mode() and draw(). A seek while a new entry is pending first asks through the callback: No
// leaves everything as it was, Yes saves the entry and then moves.
TEST(ShopCard, SeekWithAPendingNewShopAnsweredNoStaysInNewModeAndDoesNotMove) {
  ShopFolder f;
  addShop(f.tables.slc, sampleShop(1, cp("가나식당")));
  addShop(f.tables.slc, sampleShop(2, cp("다라식당")));
  ShopCard card(f.tables, f.programLog());
  XB_ASSERT_OK(f.tables.slc.goTo(2));
  ShopEntry typed;
  std::string highest;
  XB_ASSERT_OK(card.beginNew("", 0, kShopClock.date(), &typed, &highest));
  typed.number = shopKey(2);  // typed over the proposal: taken
  typed.name = cp("마바식당");
  int asked = 0;
  EXPECT_FALSE(card.seekShopNumber(
      "1", typed, [&] { return ++asked, false; }, kShopClock));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(card.mode(), ShopMode::New);
  EXPECT_EQ(f.tables.slc.recNo(), 2u);
  EXPECT_EQ(f.tables.slc.recCount(), 2u);
  // The refused seek leaves no row in slevent either.
  EXPECT_EQ(f.tables.slevent.recCount(), 0u);

  // Yes saves the pending shop under the next number, then the card moves.
  EXPECT_TRUE(card.seekShopNumber(
      "1", typed, [] { return true; }, kShopClock));
  EXPECT_EQ(card.mode(), ShopMode::Browse);
  EXPECT_EQ(f.tables.slc.getString("SLM05"), shopKey(1));
  // The typed number 2 was taken, yet the save succeeded and added a third shop.
  EXPECT_EQ(f.tables.slc.recCount(), 3u);
}

TEST(ShopCard, SeekKeepsTheOrderAndIgnoresBlankOrMissingNumbers) {
  ShopFolder f;
  addShop(f.tables.slc, sampleShop(25, cp("가")));
  addShop(f.tables.slc, sampleShop(3, cp("나")));
  f.tables.slc.setOrder(1);
  XB_ASSERT_OK(f.tables.slc.goTo(2));
  ShopCard card(f.tables, f.programLog());
  // "2" must not match shop 25: right-aligned, its key has the 2 in the last place, where that of
  // 25 has the 5. Nothing is pending, so the empty callback is not needed.
  for (const char* missing : {"", "   ", "4", "2"}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(card.seekShopNumber(missing, {}, {}, kShopClock));
    EXPECT_EQ(f.tables.slc.recNo(), 2u);
  }
  EXPECT_TRUE(card.seekShopNumber("25", {}, {}, kShopClock));
  EXPECT_EQ(f.tables.slc.recNo(), 1u);
  EXPECT_EQ(f.tables.slc.order(), 1);
}

TEST(ShopCard, DeleteStandsOnThePreviousLiveShopElseTheNext) {
  ShopFolder f;
  for (int i = 1; i <= 3; ++i) addShop(f.tables.slc, sampleShop(i));
  // This order decides which shop counts as the previous one.
  f.tables.slc.setOrder("SLM05");
  ShopCard card(f.tables, f.programLog());
  XB_ASSERT_OK(f.tables.slc.goTo(2));
  XB_ASSERT_OK(card.remove(kShopClock));
  EXPECT_EQ(card.draw().entry.number, shopKey(1));
  XB_ASSERT_OK(card.remove(kShopClock));  // the first of the order: the next one
  ShopView v = card.draw();
  ASSERT_TRUE(v.hasRow);
  EXPECT_EQ(v.entry.number, shopKey(3));
  EXPECT_EQ(v.count, 1u);
  XB_ASSERT_OK(card.remove(kShopClock));
  v = card.draw();
  EXPECT_FALSE(v.hasRow);
  EXPECT_EQ(v.count, 0u);
  // No row: change and delete do nothing.
  EXPECT_FALSE(card.beginChange());
  XB_ASSERT_OK(card.remove(kShopClock));
  // Three deletions left three rows in slevent; the last call, made without a current row,
  // succeeds but adds none.
  EXPECT_EQ(f.tables.slevent.recCount(), 3u);
}

TEST(ShopCard, OrderNames) {
  EXPECT_EQ(shopOrderName(1), QStringLiteral("업체명순"));
  EXPECT_EQ(shopOrderName(7), QStringLiteral("사업부순"));
  EXPECT_EQ(shopOrderName(8), QStringLiteral("본사순"));
  // Numbers outside the known orders give an empty name rather than a failure.
  EXPECT_TRUE(shopOrderName(9).isEmpty());
  EXPECT_TRUE(shopOrderName(0).isEmpty());
}

TEST(ShopCard, TheLedgerOwnerKeyIsTheNumberAndC) {
  // A number already padded to ten characters is not padded again, and "12" is first
  // right-aligned, so both keys are eleven characters long.
  EXPECT_EQ(shopLedgerKey(shopKey(7)), "         7C");
  EXPECT_EQ(shopLedgerKey("12"), "        12C");
}
