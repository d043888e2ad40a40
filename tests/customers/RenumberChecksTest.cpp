// The renumbering refusals both cards share: exact Korean texts for the
// customer's and the shop's words, and the card checked again on its row.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/RenumberChecks.h"
#include "customers/card/CardTables.h"

using namespace cardtest;

namespace {

// Checks the two steps that can refuse a renumbering: checkNumbersGiven looks only at the numbers
// passed in, while recheckCard compares them with the table as it stands now. Both take the words
// of the card concerned, so each table of cases mixes customer and shop wording against one
// implementation.
const RenumberWords kCustomer{"고객번호", "고객은", "고객을"};
const RenumberWords kShop{"관리번호", "업체는", "업체를"};

TEST(RenumberChecks, BlankNumbersAreRefusedInTheCardsOwnWords) {
  // A number counts as blank both as ten spaces and as an empty string; the cases use each form.
  const std::string blank(10, ' '), seven = key(7), nine = key(9);
  struct Case {
    const RenumberWords& words;
    std::string oldNo, newNo;
    const char* says;  // empty: accepted
  } cases[] = {
      {kCustomer, blank, nine, "고객번호가 비어 있는 고객은 번호를 변경할 수 없습니다."},
      {kShop, blank, nine, "관리번호가 비어 있는 업체는 번호를 변경할 수 없습니다."},
      {kCustomer, seven, blank, "새 고객번호가 비어 있습니다."},
      {kShop, seven, "", "새 관리번호가 비어 있습니다."},
      {kShop, seven, nine, ""},
  };
  for (const Case& c : cases) {
    const xb::Status s = checkNumbersGiven({c.oldNo, c.newNo, 1}, c.words);
    // An empty text means the case must succeed, and the next check then also requires an empty
    // message.
    EXPECT_EQ(s.isOk(), !*c.says) << c.says;
    EXPECT_EQ(s.message(), QString::fromUtf8(c.says));
  }
}

TEST(RenumberChecks, CardIsCheckedAgainOnItsRow) {
  TempDir dir;
  makeCardFolder(dir.path());
  CardTables t;
  XB_ASSERT_OK(t.open(dir.path()));
  addCustomer(t.drm, 3, "a");
  addCustomer(t.drm, 12, "b");
  addCustomer(t.drm, 20, "c");
  // Record 1 is customer 3. Deleting it leaves a record number that can still be reached but no
  // longer holds a live card.
  XB_ASSERT_OK(t.drm.goTo(1));
  XB_ASSERT_OK(t.drm.lock());
  XB_ASSERT_OK(t.drm.deleteRecord());
  XB_ASSERT_OK(t.drm.unlock());
  const std::string three = key(3), twelve = key(12), seven = key(7), twenty = key(20);
  // The records are 1: customer 3 (deleted), 2: customer 12, 3: customer 20. The refusals cover a
  // deleted row, a row with another number (2 holds 12, not 3), a record past the end (99) and a
  // new number already in use (20).
  struct Case {
    const RenumberWords& words;
    std::string oldNo, newNo;
    uint32_t recNo;
    const char* says;
  } cases[] = {
      {kCustomer, twelve, seven, 2, ""},
      {kCustomer, three, seven, 1,
       "다른 사용자가 이 고객을 삭제했거나 번호를 바꾸었습니다. 아무것도 바뀌지 않았습니다."},
      {kShop, three, seven, 2,
       "다른 사용자가 이 업체를 삭제했거나 번호를 바꾸었습니다. 아무것도 바뀌지 않았습니다."},
      {kCustomer, twelve, seven, 99,
       "다른 사용자가 이 고객을 삭제했거나 번호를 바꾸었습니다. 아무것도 바뀌지 않았습니다."},
      {kCustomer, twelve, twenty, 2,
       "고객번호 20은(는) 그사이 다른 곳에서 등록되었습니다. 아무것도 바뀌지 않았습니다."},
      {kShop, twelve, twenty, 2,
       "관리번호 20은(는) 그사이 다른 곳에서 등록되었습니다. 아무것도 바뀌지 않았습니다."},
  };
  for (const Case& c : cases) {
    const xb::Status s = recheckCard(t.drm, {c.oldNo, c.newNo, c.recNo}, c.words);
    EXPECT_EQ(s.isOk(), !*c.says) << c.says;
    EXPECT_EQ(s.message(), QString::fromUtf8(c.says));
  }
}

}  // namespace
