// The duplicate warnings of a new shop: their texts, the whole-name and
// whole-number comparisons, and the cursor left where it was.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "customers/shops/ShopSave.h"
#include "customers/shops/ShopWarnings.h"

using namespace shoptest;

// Shop 1 has its mail sent to the branch, shop 2 does not, and shop 3 is deleted. Their names,
// addresses and telephones all differ, so a warning that took the wrong office or the wrong shop
// shows in its text.
struct ShopWarnings : ::testing::Test {
  ShopFolder f;
  void SetUp() override {
    ShopEntry a = sampleShop(1, cp("가나식당"), "02-123-4567");
    a.branchLine1 = cp("서울 중구");
    a.branchLine2 = cp("1번지");
    a.headLine1 = cp("부산");
    a.headTel1 = "051-000-1111";
    a.boss = cp("홍길동");
    a.contact = cp("김담당");
    a.mailBranch = true;
    ShopEntry b = sampleShop(2, cp("다라"), "031-555-8888");
    b.pager = "010-777-6666";
    b.headLine1 = cp("대전");
    ShopEntry gone = sampleShop(3, cp("지운집"), "02-999-0000");
    for (const ShopEntry& e : {a, b, gone}) addShop(f.tables.slc, e);
    XB_ASSERT_OK(f.tables.slc.goTo(3));
    XB_ASSERT_OK(deleteShop(f.tables, 3, shopKey(3), kShopClock));
    // A known cursor: number order, record 2, no filter. The warning functions search this same
    // table, so they have to put all three back, whether they find a shop or not.
    f.tables.slc.setOrder("SLM05");
    XB_ASSERT_OK(f.tables.slc.goTo(2));
  }
  // The cursor is as SetUp left it.
  void expectUnmoved() {
    EXPECT_EQ(f.tables.slc.recNo(), 2u);
    EXPECT_EQ(f.tables.slc.orderName(), "SLM05");
    EXPECT_TRUE(f.tables.slc.filter().empty());
  }
};

TEST_F(ShopWarnings, NameWarningTextUsesTheBranchWhenItsMailChoiceIsOne) {
  // Name, telephone, representative and contact appear with the blanks that fill their fields,
  // while the number and address are trimmed. The two address lines are joined by one blank, and
  // \r separates the lines of the message.
  EXPECT_EQ(cp949::toQString(shopNameWarning(f.tables.slc, cp("가나식당"))),
            QStringLiteral("이미 존재하는 업체명입니다.\r\r관리번호 : 1\r\r업 체 명 : "
                           "가나식당                      \r업체주소 : 서울 중구 1번지\r"
                           "전화번호 : 02-123-4567   \r대표자명 : 홍길동    \r"
                           "담당자명 : 김담당    "));
  expectUnmoved();
}

TEST_F(ShopWarnings, NameWarningComparesTheWholeNameOfLiveShops) {
  // A name that is the beginning of a stored one, a deleted shop's name, an empty text, and a name
  // that goes on after a stored one. None may warn, so the comparison has to hold in both
  // directions.
  for (const char* name : {"가나", "지운집", "", "다라식당"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(shopNameWarning(f.tables.slc, cp(name)), "");
    expectUnmoved();
  }
  EXPECT_NE(shopNameWarning(f.tables.slc, cp("다라")), "");
}

TEST_F(ShopWarnings, PhoneWarningTextUsesTheHeadOfficeOtherwise) {
  const QString text = cp949::toQString(shopPhoneWarning(f.tables.slc, "031-555-8888"));
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("이미 존재하는 전화번호입니다.\r\r관리번호 : 2\r\r"
                                     "업 소 명 : 다라")))
      << text.toStdString();
  // The blank that joins the address lines is still there when nothing follows the first one.
  EXPECT_TRUE(text.contains(QStringLiteral("\r주     소 : 대전 \r"))) << text.toStdString();
  expectUnmoved();
}

TEST_F(ShopWarnings, PhoneWarningComparesWholeKeysAndSkipsShortTextsAndPagers) {
  const char* silent[] = {"031-555-888",   // a prefix of a stored number
                          "031-",          // only the area code: no search
                          "02-5-88",       // 8 characters or fewer
                          "010-777-6666",  // only another shop's pager
                          "02-999-0000"};  // a deleted shop
  for (const char* tel : silent) {
    SCOPED_TRACE(tel);
    EXPECT_EQ(shopPhoneWarning(f.tables.slc, tel), "");
    expectUnmoved();
  }
  // Blanks instead of dashes still match, since keys are compared and not typed text. The number
  // is shop 1's head office telephone, so those are searched as well as the branch ones.
  EXPECT_NE(shopPhoneWarning(f.tables.slc, "051 000 1111"), "");
  expectUnmoved();
}
