// Address texts and area codes of the postcode directory.
#include <gtest/gtest.h>

#include "PostcodeFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/postcode/PostcodeDirectory.h"
#include "platform/table/Table.h"

namespace {

TEST(PostcodeDirectory, AddressOfARowEndsWithABlankAndSkipsBlankParts) {
  TempDir dir;
  buildPostcodeFixture(dir.path());
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / "POSTCODE.DBF"));
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(postcodeAddress(t), cp("서울 강남구 역삼동 "));  // the parcel is left out
  XB_ASSERT_OK(t.goTo(5));
  EXPECT_EQ(postcodeAddress(t), cp("북한 개성 "));
  const PostcodeRow row = readPostcodeRow(t);
  EXPECT_EQ(row.zip, "999-001");
  EXPECT_EQ(row.gugun, "");
  EXPECT_EQ(postcodeSearchText(row), cp("북한  개성 "));  // blank parts keep their blanks
}

TEST(PostcodeDirectory, AreaCodeByProvince) {
  struct Case {
    const char *sido, *gugun, *own, *code;
  };
  const Case cases[] = {
      {"서울", "강남구", "000", "02 "}, {"경기", "", "", "031"},       {"제주", "", "", "064"},
      {"경북", "경산시", "", "053"},    {"경북", "포항시", "", "054"}, {"대구", "", "", "053"},
      {"북한", "", "099", "099"},  // a province the table does not know keeps its code
  };
  for (const Case& c : cases)
    EXPECT_EQ(areaCodeFor(cp(c.sido), cp(c.gugun), c.own), c.code) << c.sido << c.gugun;
}

TEST(PostcodeDirectory, AddressFilterQuotesTheText) {
  EXPECT_EQ(addressFilter("abc"), "\"abc\" $ ETC");
  EXPECT_EQ(addressFilter("a\"b"), "'a\"b' $ ETC");
}

}  // namespace
