// Saving a partner shop through the card's model: the keys the caller
// look-up and the quick search read, the label choice, the payment rule,
// the remembered defaults, the change log, and nothing written when a
// value does not fit.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "customers/shops/ShopCard.h"
#include "customers/shops/ShopKeys.h"
#include "customers/shops/ShopSettings.h"

using namespace shoptest;

namespace {

// Saves `e` as a new shop through the card (F2, fields, F12); answers the row.
uint32_t saveNew(ShopTables& t, ShopEntry e) {
  ShopCard card(t, t.folder / "LOG");
  ShopEntry blank;
  std::string highest;
  // beginNew() proposes the number and fills blank with the defaults. Only the number is taken
  // over below, so the caller's fields are saved as given and the 0 of sampleShop(0) never reaches
  // the table.
  EXPECT_TRUE(card.beginNew("", 0, kShopClock.date(), &blank, &highest).isOk());
  e.number = blank.number;
  // The question is answered No. If the proposed number were taken, the outcome would be
  // NumberTaken and the next check would fail, instead of the shop quietly getting another number.
  const SaveResult r = card.save(
      e, [] { return false; }, kShopClock);
  EXPECT_EQ(r.outcome, SaveOutcome::Saved) << r.status.message().toStdString();
  EXPECT_EQ(card.mode(), ShopMode::Browse);
  return r.recNo;
}

}  // namespace

TEST(ShopSave, EachTelephoneGetsItsDigitAndLastFourKeys) {
  ShopFolder f;
  // Only digits count. With three of them both keys stay empty, with five or six the last-four key
  // alone is filled, and from seven on both are. "01-234-" gives 01234, hence "1234" and no whole
  // key.
  ShopEntry e = sampleShop(0);
  e.mobile = "010-";                // 3 digits: neither key
  e.pager = "01-234-";              // 5 digits: last four only
  e.branchTel1 = "012-345-";        // 6 digits: last four only
  e.branchTel2 = "123-4567";        // 7 digits: both
  e.branchTel3 = "010-1234567890";  // 13 digits: both
  e.headTel1 = "(031) 234 5678";    // blanks and brackets never reach a key
  e.headTel2 = "";
  e.headTel3 = "02-";
  saveNew(f.tables, e);
  const struct {
    // cid and lastFour are column names, digits and four the values expected in them. The whole
    // digit string goes to the CID column and its last four digits to the column ending in N.
    const char* cid;
    const char* lastFour;
    const char* digits;
    const char* four;
  } expected[] = {{"CID12", "SLM12N", "", ""},
                  {"CID13", "SLM13N", "", "1234"},
                  {"CID27", "SLM27N", "", "2345"},
                  {"CID27B", "SLM27BN", "1234567", "4567"},
                  {"CID27C", "SLM27CN", "0101234567890", "7890"},
                  {"CID34", "SLM34N", "0312345678", "5678"},
                  {"CID34B", "SLM34BN", "", ""},
                  {"CID34C", "SLM34CN", "", ""}};
  for (const auto& x : expected) {
    SCOPED_TRACE(x.cid);
    EXPECT_EQ(f.tables.slc.getTrimmed(x.cid), x.digits);
    EXPECT_EQ(f.tables.slc.getTrimmed(x.lastFour), x.four);
  }
  // The telephone field itself keeps the text as typed, trailing dash included; only the keys are
  // reduced to digits.
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM12"), "010-");
}

TEST(ShopSave, TheMailBoxesGiveTheLabelChoiceAndItsPostcode) {
  // The choice adds 1 for the branch box and 2 for the head office box. The branch postcode is
  // used only when the branch box alone is ticked; with both boxes or neither, the head office's
  // is taken.
  const struct {
    bool branch, head;
    const char* choice;
    const char* postcode;
  } cases[] = {{false, false, "0", "222-222"},
               {true, false, "1", "111-111"},
               {false, true, "2", "222-222"},
               {true, true, "3", "222-222"}};
  ShopFolder f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ShopEntry e = sampleShop(0);
    e.branchZip = "111-111";
    e.headZip = "222-222";
    e.mailBranch = c.branch;
    e.mailHead = c.head;
    saveNew(f.tables, e);
    // These reads rely on the save leaving the cursor on the new row.
    EXPECT_EQ(f.tables.slc.getString("SLM39"), c.choice);
    EXPECT_EQ(f.tables.slc.getTrimmed("SLM17"), c.postcode);
    // The remembered choice is the same number as the digit in SLM39, and beginNew() turns it back
    // into the two boxes: 2 ticks the head office alone, 3 ticks both.
    EXPECT_EQ(loadShopMailChoice(f.programLog()), std::stoi(c.choice));
    // The next new shop starts with the boxes of the last one saved.
    ShopCard card(f.tables, f.programLog());
    ShopEntry next;
    std::string highest;
    XB_ASSERT_OK(
        card.beginNew("", loadShopMailChoice(f.programLog()), kShopClock.date(), &next, &highest));
    EXPECT_EQ(next.mailBranch, c.branch);
    EXPECT_EQ(next.mailHead, c.head);
  }
}

TEST(ShopSave, PaymentRuleAndAmounts) {
  ShopFolder f;
  ShopEntry e = sampleShop(0);
  // byRate chooses the rule, stored as "1" for the rate and "2" for the amount. The rate and the
  // amount are both written whichever rule applies, so 15 and 5000 are expected together.
  e.byRate = true;
  e.rate = 15;
  e.amount = 5000;
  e.sales = 1234567;
  e.staff = 12;
  saveNew(f.tables, e);
  EXPECT_EQ(f.tables.slc.getString("SLM54"), "1");
  EXPECT_EQ(f.tables.slc.getInt("SLM55"), 15);
  EXPECT_EQ(f.tables.slc.getInt("SLM53"), 5000);
  EXPECT_EQ(f.tables.slc.getInt("SLC12"), 1234567);
  EXPECT_EQ(f.tables.slc.getInt("SLC13"), 12);
  e.byRate = false;
  // saveNew() works on its own copy of the entry and asks for a fresh number, so this adds a
  // second shop, and the check below reads that one.
  saveNew(f.tables, e);
  EXPECT_EQ(f.tables.slc.getString("SLM54"), "2");
}

TEST(ShopSave, AValueTooWideForItsFieldWritesNothingAndKeepsTheMode) {
  ShopFolder f;
  ShopCard card(f.tables, f.programLog());
  ShopEntry e;
  std::string highest;
  XB_ASSERT_OK(card.beginNew("", 0, kShopClock.date(), &e, &highest));
  // 100 needs three digits. The question below is answered Yes, so the failure can only come from
  // the width and not from a refused number.
  e.rate = 100;  // SLM55 holds two digits
  const SaveResult r = card.save(
      e, [] { return true; }, kShopClock);
  EXPECT_EQ(r.outcome, SaveOutcome::Failed);
  EXPECT_TRUE(r.status.message().contains(QStringLiteral("지급률")));
  // Staying in New lets the operator correct the value and press save again. The two counts show
  // that neither a blank shop row nor a change log row was left behind.
  EXPECT_EQ(card.mode(), ShopMode::New);
  EXPECT_EQ(f.tables.slc.recCount(), 0u);
  EXPECT_EQ(f.tables.slevent.recCount(), 0u);
}

TEST(ShopSave, TheAddressKeyKeepsLowerCaseLetters) {
  ShopFolder f;
  ShopEntry e = sampleShop(0);
  // The key joins the branch lines and then the head office line, dropping the blanks. The letters
  // stay "sk" as typed, so a search for "SK" has to fold the case itself.
  e.branchLine1 = cp("서울 중구");
  e.branchLine2 = cp("sk빌딩 3층");
  e.headLine1 = cp("부산");
  saveNew(f.tables, e);
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM66"), cp("서울중구sk빌딩3층부산"));
}

TEST(ShopSave, TheAreaCodeComesFromTheFirstTelephoneThatHoldsOne) {
  ShopFolder f;
  ShopEntry e = sampleShop(0);
  // With the first branch telephone empty, 031 from the second must win over 02 from the head
  // office, because the branch numbers are looked at first.
  e.branchTel1 = "";
  e.branchTel2 = "031-234-5678";
  e.headTel1 = "02-555-1234";
  saveNew(f.tables, e);
  EXPECT_EQ(loadShopAreaCode(), "031");
  ShopCard card(f.tables, f.programLog());
  ShopEntry next;
  std::string highest;
  // The area code goes into the six branch and head office telephones and the two faxes. Mobile
  // and pager start with "01" whatever the area code is.
  XB_ASSERT_OK(card.beginNew(loadShopAreaCode(), 0, kShopClock.date(), &next, &highest));
  for (const std::string* tel :
       {&next.branchTel1, &next.branchTel2, &next.branchTel3, &next.branchFax, &next.headTel1,
        &next.headTel2, &next.headTel3, &next.headFax})
    EXPECT_EQ(*tel, "031");
  EXPECT_EQ(next.mobile, "01");
  EXPECT_EQ(next.pager, "01");
  EXPECT_EQ(next.rate, 10);
  EXPECT_EQ(next.amount, 0);
  EXPECT_FALSE(next.byRate);
  EXPECT_EQ(next.regDate, "2024.06.01");
}

TEST(ShopSave, EveryShopSaveLeavesItsChangeLogRow) {
  ShopFolder f;
  const uint32_t row = saveNew(f.tables, sampleShop(0));
  EXPECT_EQ(f.tables.slc.getString("SLM05"), shopKey(1));  // the first shop of an empty table
  ShopCard card(f.tables, f.programLog());
  // beginChange() takes the shop under the cursor of slc, so the cursor is placed first.
  // readShop() then gives the full entry, of which only the representative is altered before
  // saving.
  XB_ASSERT_OK(f.tables.slc.goTo(row));
  ASSERT_TRUE(card.beginChange());
  ShopEntry e = readShop(f.tables.slc);
  e.boss = cp("홍길동");
  ASSERT_EQ(card.save(e, {}, kShopClock).outcome, SaveOutcome::Saved);
  EXPECT_EQ(f.tables.slc.getTrimmed("SLC08"), cp("홍길동"));
  // The save put the card back into Browse, and remove() deletes the shop it still stands on.
  XB_ASSERT_OK(card.remove(kShopClock));

  const char* jobs[] = {"입력", "수정", "삭제"};
  // Order 0 is plain record order, so the rows come in the order they were written: entry, change,
  // deletion. The end of file after the loop proves there are just three.
  f.tables.slevent.setOrder(0);
  XB_ASSERT_OK(f.tables.slevent.goTop());
  for (const char* job : jobs) {
    SCOPED_TRACE(job);
    ASSERT_FALSE(f.tables.slevent.eof());
    EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT01"), "2024.06.01");
    EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT03"), "SLC");
    EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT04"), cp(job));
    EXPECT_EQ(f.tables.slevent.getString("SLEVENT05"), shopKey(1));
    EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT06"), "");
    XB_ASSERT_OK(f.tables.slevent.skip(1));
  }
  EXPECT_TRUE(f.tables.slevent.eof());
}

TEST(ShopSave, ATakenNumberAsksAndYesTakesTheNextFreeOne) {
  ShopFolder f;
  addShop(f.tables.slc, sampleShop(7));
  ShopCard card(f.tables, f.programLog());
  ShopEntry e;
  std::string highest;
  XB_ASSERT_OK(card.beginNew("", 0, kShopClock.date(), &e, &highest));
  EXPECT_EQ(highest, shopKey(7));
  EXPECT_EQ(e.number, shopKey(8));
  // beginNew() proposes the highest number plus one, here 8, but does not reserve it. This row
  // makes the proposal stale before the save.
  addShop(f.tables.slc, sampleShop(8));  // another PC takes it meanwhile
  int asked = 0;
  // The callback counts each question and answers No. The save then stops with the card still in
  // New and only shops 7 and 8 in the table.
  SaveResult r = card.save(
      e, [&] { return ++asked, false; }, kShopClock);
  EXPECT_EQ(r.outcome, SaveOutcome::NumberTaken);
  EXPECT_EQ(card.mode(), ShopMode::New);
  EXPECT_EQ(f.tables.slc.recCount(), 2u);
  // The same entry is saved again, this time with Yes. It still asks for 8, gets 9, and r.number
  // tells the caller which number was really used. Two questions in all means one for each save.
  r = card.save(
      e, [&] { return ++asked, true; }, kShopClock);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(r.outcome, SaveOutcome::Saved);
  EXPECT_EQ(r.number, shopKey(9));
  EXPECT_EQ(f.tables.slc.getString("SLM05"), shopKey(9));
}
