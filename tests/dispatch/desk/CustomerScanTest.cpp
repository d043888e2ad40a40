// The customer search popup's rules: what each kind of text finds, hostile
// texts, the result lines.
#include "ReceptionFixture.h"
#include "dispatch/desk/CustomerScan.h"

namespace {

class CustomerScanTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();  // row 1: 김철수 with mobile 01012345678
    addRow(t.drm, {{"SLM01", cp("이민호")},
                   {"SLM02", cp("서울12가3456")},
                   {"SLM03", std::string("3456")},
                   {"SLM12", std::string("010-5555-5678")},
                   {"SLM12N", std::string("5678")},
                   {"CID12", std::string("01055555678")},
                   {"SLM27", std::string("02-555-1234")},
                   {"SLM27N", std::string("1234")},
                   {"CID27", std::string("025551234")},
                   {"DRM05", std::string("M001")}});
    addRow(t.drm, {{"SLM01", cp("박영수")}, {"SLM12N", std::string("5678")}});
    addRow(t.drm, {{"SLM01", cp("AB77")}});
    addRow(t.drm, {{"SLM01", cp("지운이")}, {"SLM12N", std::string("9999")}});
    XB_ASSERT_OK(t.drm.lock());
    XB_ASSERT_OK(t.drm.deleteRecord());
    XB_ASSERT_OK(t.drm.commit());
    XB_ASSERT_OK(t.drm.unlock());
  }
};

struct ScanCase {
  const char* typed;
  uint32_t found;
};

TEST_F(CustomerScanTest, EachKindOfTextFindsItsCustomers) {
  const ScanCase cases[] = {
      {"5678", 2},           // the end of two mobiles
      {"1234", 1},           // the end of a landline
      {"3456", 1},           // a vehicle key
      {"이민호", 1},         // an exact name
      {" ab 77", 1},         // blanks go, letters are upper-cased
      {"010-5555-5678", 1},  // a whole mobile
      {"02 555 1234", 1},    // a whole landline
      {"/M001", 1},          // a member number
      {" /M0/01 ", 1},       // every "/" goes
      {"9999", 0},           // a deleted card
      {"' .or. .T. .or. '", 0},
      {"\" .or. .T. .or. \"", 0},
      {"x\") .or. (.T.", 0},
      {"/' .or. .T. .or. '", 0},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const CustomerScanResult r = scanCustomers(t.drm, cp(c.typed));
    EXPECT_EQ(r.count, c.found);
  }
}

TEST_F(CustomerScanTest, OneCustomerIsShownOnTwoLines) {
  const CustomerScanResult r = scanCustomers(t.drm, "010-5555-5678");
  ASSERT_EQ(r.kind, CustomerScanResult::One);
  EXPECT_EQ(r.recNo, 2u);
  EXPECT_EQ(r.line1, cp("이민호 ( Tele: 02-555-1234 )"));
  EXPECT_EQ(r.line2, cp("서울12가3456 ( Mobile: 010-5555-5678 )"));
}

TEST_F(CustomerScanTest, SeveralNoneAndBlankSayWhatToDo) {
  CustomerScanResult r = scanCustomers(t.drm, "5678");
  EXPECT_EQ(r.kind, CustomerScanResult::Several);
  EXPECT_EQ(r.line1, cp("화면하단에서 선택후 엔터를 치거나 더블클릭을 하세요"));
  EXPECT_EQ(r.line2, cp("해당자료가 2개 존재합니다."));
  r = scanCustomers(t.drm, "0000");
  EXPECT_EQ(r.kind, CustomerScanResult::None);
  EXPECT_EQ(r.line1, cp("검색조건을 다시 입력하세요"));
  EXPECT_EQ(r.line2, cp("해당자료가 없습니다."));
  r = scanCustomers(t.drm, "   ");
  EXPECT_EQ(r.kind, CustomerScanResult::Blank);
  EXPECT_EQ(r.line2, cp("검색항목이 공백입니다."));
  EXPECT_TRUE(t.drm.filter().empty());
}

}  // namespace
