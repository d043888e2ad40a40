// The mask language: value laid into a mask, read back out, and required positions.
#include "common/edit/xEditLib.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/CodePage.h"

namespace {

struct LayCase {
  const char* format;
  const char* value;
  const char* edit;  // as shown
  const char* text;  // as read back
};

TEST(EditMask, ValueLaidInAndReadBack) {
  const std::vector<LayCase> cases = {
      {"9999.99.99", "", "    .  .  ", "    .  .  "},
      {"9999.99.99", "2024.03.15", "2024.03.15", "2024.03.15"},
      {"9999.99.99", "2024.3.5", "2024.3 .5 ", "2024.3 .5 "},
      // No dot to split on: the year keeps four characters, the rest is dropped.
      {"9999.99.99", "20240315", "2024.  .  ", "2024.  .  "},
      {"9999.99.99", "2024.03.15 23:59", "2024.03.15", "2024.03.15"},
      {"9999.99", "2024.7", "2024.7 ", "2024.7 "},
      {"##:##", "9:5", "9 :5 ", "9 :5 "},
      {"###-###", "", "   -   ", "   -   "},
      {"99", "7", "7 ", "7 "},
      {"9999.99.99;0", "20240315", "2024.03.15", "20240315"},
      {"9999.99.99;0;_", "2024", "2024.__.__", "2024"},
      {"9999.99.99;1;_", "2024.3.5", "2024.3_.5_", "2024.3 .5 "},
      {"!9999;1;_", "12", "__12", "  12"},
      {"!999-999;0", "12345", " 12-345", "12345"},
  };
  for (const LayCase& c : cases) {
    const EditMask mask(c.format);
    const std::string edit = mask.editTextFor(c.value);
    EXPECT_EQ(edit, c.edit) << c.format << " <- \"" << c.value << "\"";
    EXPECT_EQ(mask.valueOf(edit), c.text) << c.format << " <- \"" << c.value << "\"";
  }
}

// What a table stores of an edit text: the operator's characters with the
// padding of each part left out, and nothing at all for a blank field.
TEST(EditMask, StoredValueLeavesOutThePaddingAndABlankStaysBlank) {
  const struct {
    const char* format;
    const char* edit;
    const char* stored;
  } cases[] = {
      {"####-#########", "02  -555-1234 ", "02-555-1234"},
      {"####-#########", "    -         ", ""},
      {"###-##########", "010-1234-5678 ", "010-1234-5678"},
      {"999-999", "   -   ", ""},
      {"999-999", "123-456", "123-456"},
      {"9999.99.99", "    .  .  ", ""},
      {"9999.99.99", "2024.05.15", "2024.05.15"},
      {"9999.99.99", "2024.  .  ", "2024.."},
      {"99:99", "  :  ", ""},
      {"99", "7 ", "7"},
      {"9999.99.99;0;_", "____.__.__", ""},
      {"9999.99.99;0;_", "2024.03.15", "20240315"},
      {"!9999;1;_", "__12", "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditMask(c.format).storedValueOf(c.edit), c.stored) << c.format << " \"" << c.edit << "\"";
  }
}

TEST(EditMask, SectionsAndLengths) {
  EXPECT_EQ(EditMask("9999.99.99").editLength(), 10);
  EXPECT_TRUE(EditMask("9999.99.99").saveLiterals());
  EXPECT_EQ(EditMask("9999.99.99").blank(), ' ');
  const EditMask noSave("!>LL\\-99;0;*");
  EXPECT_EQ(noSave.editLength(), 5);
  EXPECT_FALSE(noSave.saveLiterals());
  EXPECT_TRUE(noSave.rightAligned());
  EXPECT_EQ(noSave.blank(), '*');
  EXPECT_TRUE(noSave.isLiteral(2));
  // A ";" further from the end than four characters is an ordinary literal.
  EXPECT_EQ(EditMask("99;9999").editLength(), 7);
}

TEST(EditMask, AcceptsByPositionKind) {
  struct Case {
    const char* format;
    const char* ch;
    const char* result;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"9", "5", "5"},  {"9", "a", nullptr},  {"9", " ", nullptr}, {"#", "+", "+"},
      {"#", "-", "-"},  {"#", " ", " "},      {"#", "x", nullptr}, {"L", "q", "q"},
      {">L", "q", "Q"}, {"<L", "Q", "q"},     {"><>L", "q", "q"},  {"L", "1", nullptr},
      {"A", "1", "1"},  {"C", "*", "*"},      {".", ".", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = EditMask(c.format).accept(0, c.ch);
    if (c.result) {
      ASSERT_TRUE(got.has_value()) << c.format << " " << c.ch;
      EXPECT_EQ(*got, c.result) << c.format << " " << c.ch;
    } else {
      EXPECT_FALSE(got.has_value()) << c.format << " " << c.ch;
    }
  }
}

TEST(EditMask, DoubleByteNeedsTwoPositionsOfOneLetterKind) {
  const std::string han = cp949::fromUtf8Lossy("가");
  ASSERT_EQ(han.size(), 2u);
  EXPECT_TRUE(EditMask("Cc").accept(0, han).has_value());
  EXPECT_TRUE(EditMask("lL").accept(0, han).has_value());
  EXPECT_FALSE(EditMask("CL").accept(0, han).has_value());
  EXPECT_FALSE(EditMask("C").accept(0, han).has_value());
  EXPECT_FALSE(EditMask("99").accept(0, han).has_value());
  EXPECT_FALSE(EditMask("AA").accept(0, han).has_value());
  // A value's double-byte character is never cut in half by a part's width.
  const EditMask mask("ccc.c");
  const std::string value = cp949::fromUtf8Lossy("가나.x");
  EXPECT_EQ(mask.editTextFor(value), cp949::fromUtf8Lossy("가 .x"));
}

TEST(EditMask, FirstInvalidPositionIsTheFirstEmptyRequiredOne) {
  const EditMask mask("00.CC;1;_");
  EXPECT_EQ(mask.firstInvalidPosition(mask.editTextFor("12.ab")), -1);
  EXPECT_EQ(mask.firstInvalidPosition(mask.editTextFor("1")), 1);
  EXPECT_EQ(mask.firstInvalidPosition("12. b"), -1);  // a space counts at C
  EXPECT_EQ(mask.firstInvalidPosition("12._b"), 3);
  // The masks in use have only optional positions.
  EXPECT_EQ(EditMask("9999.99.99").firstInvalidPosition("    .  .  "), -1);
}

}  // namespace
