// The warnings while a new customer is typed: what each finds and its text.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/card/DuplicateCheck.h"

using namespace cardtest;

namespace {

// Puts one fully filled customer and one plain one into a fresh folder, then hands typed values to
// the warning functions as the entry form would. Each function returns the finished message, or an
// empty string when there is nothing to report, so the tests compare whole texts including the
// carriage returns.
struct Dupes : CardFolder {
  Dupes() {
    addRow(tables.drm, {{"SLM05", key(4)},
                        {"SLM01", cp("홍길동")},
                        {"SLM02", "12A3456"},
                        {"SLM12", "010-1234-5678"},
                        {"SLM27", " 02-555-1234"},
                        {"DRM05", "ab12"},
                        {"SLM55", cp("홍길동") + "12A345602555123401012345678"}});
    addCustomer(tables.drm, 5, cp("김철수"));
  }
};

TEST(DuplicateCheck, TheFoundCustomersLines) {
  Dupes f;
  const std::string tail = cp("고객성명: 홍길동\r차량번호: 12A3456\r전화번호: 02-555-1234\r") +
                           std::string(14, ' ') + "010-1234-5678\r\r";
  // The blank typed inside the name does not hide the match.
  EXPECT_EQ(nameWarning(f.tables.drm, cp("홍 길동")),
            cp("이미 존재하는 고객성명입니다.\r\r고객번호: 4\r") + tail);
  EXPECT_EQ(vehicleWarning(f.tables.drm, "12A3456"),
            cp("이미 존재하는 차량번호입니다.\r\r고객번호: 4\r") + tail);
  // The telephone warning labels the mobile line, where the others indent it by 14 blanks, so it
  // cannot share the tail.
  EXPECT_EQ(phoneWarning(f.tables.drm, " 02-555-1234"),
            cp("이미 존재하는 전화번호입니다.\r\r고객번호: 4\r고객성명: 홍길동\r차량번호: "
               "12A3456\r전화번호: 02-555-1234\r휴  대 폰: 010-1234-5678\r\r"));
  EXPECT_FALSE(mobileWarning(f.tables.drm, "010-1234-5678").empty());
}

TEST(DuplicateCheck, AMemberNumberStoredInSmallLettersIsFound) {
  Dupes f;
  // The leading blank and the capitals are ignored for the search, but the message shows the
  // number as stored.
  EXPECT_EQ(memberWarning(f.tables.drm, " AB12"),
            cp("이미 존재하는 회원번호입니다.\r\r회원번호: ab12\r고객번호: 4\r고객성명: 홍길동\r"
               "차량번호: 12A3456\r전화번호: 02-555-1234\r") +
                std::string(14, ' ') + "010-1234-5678\r\r");
}

TEST(DuplicateCheck, NothingToWarnAbout) {
  Dupes f;
  f.tables.drm.setOrder("SLM05");
  // A known position and order are set first, so the checks at the end can show that the searches
  // restored both.
  XB_ASSERT_OK(f.tables.drm.goBottom());
  const uint32_t here = f.tables.drm.recNo();
  EXPECT_EQ(nameWarning(f.tables.drm, "   "), "");
  EXPECT_EQ(nameWarning(f.tables.drm, cp("박")), "");
  EXPECT_EQ(memberWarning(f.tables.drm, "zz"), "");
  EXPECT_EQ(phoneWarning(f.tables.drm, "02-555-1 "), "");     // 8 characters: no search
  EXPECT_EQ(phoneWarning(f.tables.drm, "\"999\"-9999"), "");  // a quote stays text
  EXPECT_EQ(f.tables.drm.recNo(), here);
  EXPECT_EQ(f.tables.drm.orderName(), "SLM05");
  EXPECT_TRUE(f.tables.drm.filter().empty());
}

}  // namespace
