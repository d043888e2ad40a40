// The postcode look-up's branches on a fixture directory, the picker
// answered by the test.
#include <gtest/gtest.h>

#include "PostcodeFixture.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/postcode/PostcodeLookup.h"
#include "platform/table/Table.h"

namespace {

struct PostcodeLookupTest : ::testing::Test {
  TempDir dir;
  ScriptedMessageBoxes boxes;
  int picks = 0;
  uint32_t pickedOn = 0;   // the row the picker opened on (0: none)
  uint32_t choose = 0;     // the row the operator takes; 0 cancels
  uint32_t shownRows = 0;  // the rows the picker showed

  void SetUp() override { buildPostcodeFixture(dir.path()); }

  PostcodeLookup lookup() {
    return PostcodeLookup(POSTCODETableOpen, dir.path(), [this](xb::Table& t) {
      ++picks;
      pickedOn = t.eof() ? 0 : t.recNo();
      shownRows = t.keyCount();
      return choose != 0 && t.goTo(choose).isOk();
    });
  }
};

TEST_F(PostcodeLookupTest, FindByZipBranches) {
  struct Case {
    const char* zip;
    const char* address;
    uint32_t choose;
    int picks;
    uint32_t pickedOn;
    const char* answerZip;  // nullptr: nothing answered
  };
  const Case cases[] = {
      {"135-080", "서울", 0, 0, 0, nullptr},  // the card's address is filled
      {"", "", 4, 1, 1, "612-020"},           // blank: the picker at the first postcode
      {"-", "  ", 0, 1, 1, nullptr},          // an empty mask; cancelled
      {"712-010", "", 0, 0, 0, "712-010"},    // complete: silent
      {"712-011", "", 0, 0, 0, nullptr},      // complete, not there: silent false
      {"612", "", 4, 1, 4, "612-020"},        // partial: on the first equal or greater
      {"999-9", "", 0, 1, 0, nullptr},        // past the last postcode: no row to take
  };
  for (const Case& c : cases) {
    picks = 0;
    pickedOn = 0;
    choose = c.choose;
    const auto answer = lookup().findByZip(c.zip, cp(c.address));
    EXPECT_EQ(picks, c.picks) << c.zip;
    EXPECT_EQ(pickedOn, c.pickedOn) << c.zip;
    ASSERT_EQ(answer.has_value(), c.answerZip != nullptr) << c.zip;
    if (answer) {
      EXPECT_EQ(answer->zip, c.answerZip);
    }
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PostcodeLookupTest, AnswerKeepsTheStoredWidths) {
  const auto answer = lookup().findByZip("135-080", "");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->zip, "135-080");
  EXPECT_EQ(answer->address, cp("서울 강남구 역삼동 "));
  EXPECT_EQ(answer->ddd, "02 ");
}

TEST_F(PostcodeLookupTest, FindByAddressBranches) {
  // None: told with a plain box.
  EXPECT_FALSE(lookup().findByAddress(cp("대전")));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Plain);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("해당 자료가 존재하지 않습니다.!"));
  // One: accepted without a window.
  auto one = lookup().findByAddress(cp(" 중방 "));
  ASSERT_TRUE(one);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(one->zip, "712-010");
  EXPECT_EQ(one->ddd, "000");
  // More: the picker over the matches only.
  choose = 3;
  auto more = lookup().findByAddress(cp("경북"));
  ASSERT_TRUE(more);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(shownRows, 2u);
  EXPECT_EQ(more->address, cp("경북 포항시 죽도동 "));
  // Empty: the whole directory, in address order (경북 경산시 first).
  choose = 0;
  EXPECT_FALSE(lookup().findByAddress("  "));
  EXPECT_EQ(shownRows, 6u);
  EXPECT_EQ(pickedOn, 2u);
}

TEST_F(PostcodeLookupTest, ATextHoldingAQuoteFindsWhatContainsIt) {
  const auto answer = lookup().findByAddress(cp("\"큰\""));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->zip, "135-090");
  EXPECT_EQ(boxes.shown().size(), 0u);
}

TEST_F(PostcodeLookupTest, AMissingDirectoryIsToldOnceAndAnswersFalse) {
  std::filesystem::remove(dir / "POSTCODE.DBF");
  EXPECT_FALSE(lookup().findByZip("", ""));
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(picks, 0);
}

TEST_F(PostcodeLookupTest, AnIndexThatCannotBeBuiltWhileAnotherHoldsTheTableIsToldOnce) {
  // Another PC has the directory open, and this PC has no index yet.
  xb::Table other;
  XB_ASSERT_OK(other.open(dir / "POSTCODE.DBF"));
  EXPECT_FALSE(lookup().findByAddress(cp("서울")));
  EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
