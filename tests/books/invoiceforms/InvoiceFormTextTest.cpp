// Amount, cell, registration and name texts of the invoice forms.
#include <gtest/gtest.h>

#include "TestText.h"
#include "books/invoiceforms/InvoiceFormText.h"

namespace {

// Pins down the text helpers that fit amounts, registration numbers and names into the fixed
// columns of the forms. The shared rule for amounts is that no digit is lost: a value wider than
// its field still ends at the field's last column and grows to the left. Registration numbers and
// names are measured in bytes, yet a two-byte syllable is kept whole or left out. The helpers are
// called directly with literal values, so the tests share no state.
TEST(InvoiceFormTextTest, AmountsKeepEveryDigitAndEndWhereTheFieldEnds) {
  struct Case {
    int64_t value;
    const char* mask;
    const char* text;
    int before;
  } cases[] = {
      {150, "9999", "150", 0},      // within the mask: as MaskFormat lays it
      {15000, "9999", "15000", 1},  // MaskFormat alone prints "1500"
      {1000, "999", "1000", 1},     // MaskFormat alone prints "100"
      {-15000, "9999", "-15000", 2},
      {12345678901, "9999999999", "12345678901", 1},
      {1234567, "99,999,999", " 1,234,567", 0},
      {0, "999,999", "      0", 0},
      {-1500, "999,999", " -1,500", 0},
      {123456789012, "99,999,999,999", "123,456,789,012", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
    MaskedAmount a = AmountInMask(c.value, c.mask);
    EXPECT_EQ(a.text, c.text);
    // The count is how far the text starts left of the field: "-15000" has 6 characters in a mask
    // of 4, so it starts 2 columns early. Text that fits is padded to the mask and gives 0.
    EXPECT_EQ(a.columnsBefore, c.before);
  }
}

TEST(InvoiceFormTextTest, CellsEndInTheLastCellAndOverflowInFront) {
  std::vector<CellChar> seven = SpreadOverCells("   1234567", 10);
  ASSERT_EQ(seven.size(), 10u);
  EXPECT_EQ(seven[3].cell, 3);
  EXPECT_EQ(seven[3].c, '1');
  EXPECT_EQ(seven[9].cell, 9);
  EXPECT_EQ(seven[9].c, '7');

  std::vector<CellChar> eleven = SpreadOverCells("12345678901", 10);
  ASSERT_EQ(eleven.size(), 11u);
  // Eleven digits in ten cells start at cell 10 - 11 = -1, so that the last digit still lands in
  // cell 9.
  EXPECT_EQ(eleven.front().cell, -1);
  EXPECT_EQ(eleven.front().c, '1');
  EXPECT_EQ(eleven.back().cell, 9);

  const std::vector<int> even = {25, 27, 29};
  EXPECT_EQ(CellColumn(even, 2), 29);
  EXPECT_EQ(CellColumn(even, -1), 23);
  // Cells before the first continue with the spacing of the first two columns: 24 - 22 = 2, so
  // cell -2 is at 22 - 2 * 2 = 18. The wider gap at the end plays no part.
  EXPECT_EQ(CellColumn({22, 24, 27}, -2), 18);
}

TEST(InvoiceFormTextTest, RegistrationNumbersAreSpacedOverTheirFirstTwelveBytes) {
  EXPECT_EQ(SpacedRegistration("123-45-67890"), "1 2 3 - 4 5 - 6 7 8 9 0 ");
  EXPECT_EQ(SpacedRegistration("123-45-6789012"), "1 2 3 - 4 5 - 6 7 8 9 0 ");
  EXPECT_EQ(SpacedRegistration("12"), "1 2 ");
  EXPECT_EQ(SpacedRegistration(""), "");
  // A syllable is one character, and one cut at byte 12 is not printed half.
  EXPECT_EQ(SpacedRegistration(cp("가") + "1"), cp("가") + " 1 ");
  // Eleven digits leave one byte before the limit of twelve, and the syllable needs two, so it is
  // dropped whole.
  EXPECT_EQ(SpacedRegistration("12345678901" + cp("가")), "1 2 3 4 5 6 7 8 9 0 1 ");
}

TEST(InvoiceFormTextTest, NameCutsMoveToTheSyllablesStart) {
  struct Case {
    std::string text;
    int bytes;
    std::string head;
    std::string tail;
  } cases[] = {
      {cp("가나다라마바사아"), 14, cp("가나다라마바사"), cp("아")},
      {"A" + cp("가나다라마바사"), 14, "A" + cp("가나다라마바"), cp("사")},
      {cp("가나다"), 14, cp("가나다"), ""},
      {"ABCDEFGHIJKLMNOPQ", 16, "ABCDEFGHIJKLMNOP", "Q"},
  };
  for (const Case& c : cases) {
    // For "A" and seven syllables, 15 bytes in all, a cut at 14 would split the last syllable; it
    // moves back to byte 13 and the whole syllable goes to the tail.
    NameCut cut = CutName(c.text, c.bytes);
    EXPECT_EQ(cut.head, c.head);
    EXPECT_EQ(cut.tail, c.tail);
  }
}

}  // namespace
