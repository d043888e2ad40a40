// Texts the entry panels derive before a save.
#include <gtest/gtest.h>

#include "books/EntryTexts.h"

namespace {

// Pins how typed text turns into a cash day, a bank key, an income or expense kind and an amount,
// including empty, blank, overlong and non-numeric input.
TEST(EntryTextsTest, DaysArePaddedNeverCut) {
  EXPECT_EQ(books::cashDay("5"), "05");
  EXPECT_EQ(books::cashDay("15"), "15");
  EXPECT_EQ(books::cashDay(""), "00");
  EXPECT_EQ(books::cashDay("123"), "123");
}

TEST(EntryTextsTest, BankKeysAreTrimmedAndPaddedTo18) {
  // Outer blanks go first, then the 2 characters left gain 16 trailing blanks.
  EXPECT_EQ(books::bankKey("  KB  "), "KB" + std::string(16, ' '));
  EXPECT_EQ(books::bankKey(std::string(18, 'X')), std::string(18, 'X'));
}

TEST(EntryTextsTest, TheKindBoxShowsExpenseForAnyPositiveExpense) {
  EXPECT_STREQ(books::cashKind("1,000"), "지출");
  EXPECT_STREQ(books::cashKind("9"), "지출");
  // Zero, blanks and a negative expense all count as income.
  EXPECT_STREQ(books::cashKind("0"), "수입");
  EXPECT_STREQ(books::cashKind("   "), "수입");
  EXPECT_STREQ(books::cashKind("-5"), "수입");
}

TEST(EntryTextsTest, AmountsWithoutDigitsAreZero) {
  EXPECT_EQ(books::typedAmount("1,234,567"), 1234567);
  EXPECT_EQ(books::typedAmount("abc"), 0);
}

}  // namespace
