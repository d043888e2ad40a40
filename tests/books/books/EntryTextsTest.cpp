// Texts the entry panels derive before a save.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "books/books/EntryTexts.h"

namespace {

// Runs tables of typed texts through the functions that turn panel input into stored values, for
// days, dates and months, and checks bank keys, the kind box and amounts directly. Each table row
// pairs a typed text with the stored form or with nullopt for a refusal. The typed text is added
// to a failure message in quotes, so that blanks in it can be seen.
struct DayCase {
  const char* typed;
  int year, month;
  std::optional<std::string> stored;
};

class CashDays : public ::testing::TestWithParam<DayCase> {};

// A day held as "5 " or " 5" lands on the fifth, never after the 20th; one
// outside the month is refused.
TEST_P(CashDays, AreTrimmedPaddedAndKeptInsideTheMonth) {
  const DayCase& c = GetParam();
  EXPECT_EQ(books::cashDay(c.typed, c.year, c.month), c.stored) << "'" << c.typed << "'";
}

// The month decides the upper limit: 30 passes in June and 31 does not, while 29 passes in
// February 2024 but not in 2023. Zero, empty, three digits and a letter are refused whatever the
// month.
INSTANTIATE_TEST_SUITE_P(
    Table, CashDays,
    ::testing::Values(DayCase{"5", 2024, 6, "05"}, DayCase{"5 ", 2024, 6, "05"},
                      DayCase{" 5", 2024, 6, "05"}, DayCase{"15", 2024, 6, "15"},
                      DayCase{"30", 2024, 6, "30"}, DayCase{"31", 2024, 6, std::nullopt},
                      DayCase{"29", 2024, 2, "29"}, DayCase{"29", 2023, 2, std::nullopt},
                      DayCase{"52", 2024, 6, std::nullopt}, DayCase{"0", 2024, 6, std::nullopt},
                      DayCase{"", 2024, 6, std::nullopt}, DayCase{"123", 2024, 6, std::nullopt},
                      DayCase{"1a", 2024, 6, std::nullopt}));

// An empty `stored` is not a refusal: a mask left blank is accepted as "", whereas nullopt means
// the text was rejected.
struct DateCase {
  const char* typed;
  std::optional<std::string> stored;
};

class BookDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(BookDates, HaveTheirMonthAndDayPaddedOrAreRefused) {
  const std::string typed = GetParam().typed;
  // The length, blanks included, picks the function: "2024.5 " has 7 characters and is a month,
  // "2024.5 .3 " has 10 and is a date.
  const auto fitted = typed.size() > 7 ? books::fittedDate(typed) : books::fittedMonth(typed);
  EXPECT_EQ(fitted, GetParam().stored) << "'" << typed << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BookDates,
    ::testing::Values(DateCase{"2024.05.03", "2024.05.03"}, DateCase{"2024.5 .3 ", "2024.05.03"},
                      DateCase{"2024. 5. 3", "2024.05.03"}, DateCase{"    .  .  ", ""},
                      DateCase{"2024.02.30", std::nullopt}, DateCase{"2024.13.01", std::nullopt},
                      DateCase{"2024.  .01", std::nullopt}, DateCase{"2024.5 ", "2024.05"},
                      DateCase{"2024.05", "2024.05"}, DateCase{"    .  ", ""},
                      DateCase{"2024.00", std::nullopt}));

TEST(EntryTextsTest, BankKeysAreTrimmedAndPaddedTo18) {
  // Two letters and 16 blanks make the 18; a name already 18 long comes back unchanged.
  EXPECT_EQ(books::bankKey("  KB  "), "KB" + std::string(16, ' '));
  EXPECT_EQ(books::bankKey(std::string(18, 'X')), std::string(18, 'X'));
}

TEST(EntryTextsTest, TheKindBoxShowsExpenseForAnyPositiveExpense) {
  EXPECT_STREQ(books::cashKind("1,000"), "지출");
  EXPECT_STREQ(books::cashKind("9"), "지출");
  EXPECT_STREQ(books::cashKind("0"), "수입");
  // Blank, zero and negative expenses all fall to the income kind, so only a value above zero
  // switches the box.
  EXPECT_STREQ(books::cashKind("   "), "수입");
  EXPECT_STREQ(books::cashKind("-5"), "수입");
}

TEST(EntryTextsTest, AmountsWithoutDigitsAreZero) {
  EXPECT_EQ(books::typedAmount("1,234,567"), 1234567);
  EXPECT_EQ(books::typedAmount("abc"), 0);
}

}  // namespace
