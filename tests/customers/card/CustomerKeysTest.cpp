// The derived keys a save writes: each rule on the inputs that decide it.
#include <gtest/gtest.h>

#include "TestText.h"
#include "customers/card/CustomerEntry.h"
#include "customers/card/CustomerKeys.h"

namespace {

struct PhoneCase {
  const char* typed;
  const char* cid;   // CID12 / CID27
  const char* last;  // SLM12N / SLM27N
};

// More than 6 digits fill the digit key; at least 4 the last-four key.
const PhoneCase kPhones[] = {
    {"010-1234-5678", "01012345678", "5678"},
    {"01", "", ""},
    {"123-456", "", "3456"},          // 6 digits: no digit key yet
    {"123-4567", "1234567", "4567"},  // 7 digits
    {"12-3", "", ""},                 // 3 digits
    {"1234", "", "1234"},             // 4 digits
};

TEST(CustomerKeys, TelephoneKeysByDigitCount) {
  for (const PhoneCase& c : kPhones) {
    CustomerEntry e;
    e.mobile = c.typed;
    e.phone = c.typed;
    const CustomerKeys k = deriveKeys(e);
    EXPECT_EQ(k.cid12, c.cid) << c.typed;
    EXPECT_EQ(k.slm12n, c.last) << c.typed;
    EXPECT_EQ(k.cid27, c.cid) << c.typed;
    EXPECT_EQ(k.slm27n, c.last) << c.typed;
  }
}

TEST(CustomerKeys, VehicleKeyIsTheLastFourDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {cp("12가3456"), "3456"}, {cp("서울12가345"), "2345"}, {cp("택시"), ""}, {"7", "7"}};
  for (const auto& [vehicle, expected] : cases) {
    CustomerEntry e;
    e.vehicle = vehicle;
    EXPECT_EQ(deriveKeys(e).slm03, expected) << expected;
  }
}

TEST(CustomerKeys, MailAddressForms) {
  const struct {
    const char* user;
    const char* site;
    const char* stored;
  } cases[] = {{" hong ", "  naver.com", "hong@naver.com"}, {"hong", "", "hong@"}, {"", "", "@"}};
  for (const auto& c : cases) {
    CustomerEntry e;
    e.mailUser = c.user;
    e.mailSite = c.site;
    EXPECT_EQ(deriveKeys(e).slm18, c.stored);
    std::string user, site;
    SplitMailAddress(c.stored, &user, &site);
    EXPECT_EQ(user + "@" + site, c.stored);
  }
}

TEST(CustomerKeys, SearchTextsJoinWithoutBlanksAndDashes) {
  CustomerEntry e;
  e.name = cp("홍 길동");
  e.vehicle = "12 3456";
  e.phone = " 02-555-1234";
  e.mobile = "010-1234-5678";
  e.originNote = cp("출구 앞");
  e.destNote = cp(" 정문");
  // "똠" is 0x8C 0x63: its trail byte reads as "c" and must not become "C".
  e.addr1 = cp("서울 똠동");
  e.addr2 = "12-3 abc";
  const CustomerKeys k = deriveKeys(e);
  EXPECT_EQ(k.slm55, cp("홍길동") + "1234560255512340101234" + "5678");
  EXPECT_EQ(k.slm56, cp("출구앞정문"));
  EXPECT_EQ(k.slm66, cp("서울똠동") + "12-3ABC");
  EXPECT_EQ(cp("똠"), "\x8c\x63");
}

}  // namespace
