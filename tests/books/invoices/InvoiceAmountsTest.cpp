// Invoice amounts: supply, VAT half to even for both signs, 64-bit
// products, typed text, and the field limits of the item-line table.
#include <gtest/gtest.h>

#include "ItemLinesFixture.h"
#include "books/books/EntryTexts.h"
#include "books/invoices/InvoiceAmounts.h"

namespace {

// The VAT is supply x rate / 100, and an exact half goes to the even neighbour: 15 gives 1.5 and
// becomes 2, 25 gives 2.5 and also becomes 2, 35 gives 3.5 and becomes 4. Negative supplies mirror
// this, so a cancelling line takes back exactly the VAT of the original. Other fractions go to the
// nearest whole: 2147483647 at 10 gives 214748364.7, stored as 214748365.
TEST(InvoiceAmountsTest, VatRoundsHalfToEvenTheSameForBothSigns) {
  const struct {
    int64_t supply, rate, vat;
  } cases[] = {{4500, 10, 450},
               {15, 10, 2},
               {25, 10, 2},
               {35, 10, 4},
               {5, 10, 0},
               {-15, 10, -2},
               {-25, 10, -2},
               {-35, 10, -4},
               {-5, 10, 0},
               {14, 10, 1},
               {16, 10, 2},
               {-16, 10, -2},
               {123456, 0, 0},
               {1001, 5, 50},               // 50.05
               {999999999, 99, 989999999},  // the product passes 2^31
               {2147483647, 10, 214748365},
               {-2147483647, 10, -214748365}};
  for (const auto& c : cases) {
    EXPECT_EQ(books::vatOf(c.supply, c.rate), c.vat) << c.supply << " x " << c.rate;
  }
}

// 999999 x 99999 is beyond 32 bits and must come out exact. A product beyond 64 bits stops at
// INT64_MAX instead of wrapping round to a negative amount.
TEST(InvoiceAmountsTest, SupplyIsPriceTimesQuantityIn64Bits) {
  EXPECT_EQ(books::supplyOf(1500, 3), 4500);
  EXPECT_EQ(books::supplyOf(999999, 99999), 99998900001);
  EXPECT_EQ(books::supplyOf(-1500, 3), -4500);
  EXPECT_EQ(books::supplyOf(INT64_MAX, 2), INT64_MAX);
}

// Grouping commas and leading blanks are skipped. Text without a number reads as 0, and one too
// long for 64 bits, such as 25 nines, stops at INT64_MAX.
TEST(InvoiceAmountsTest, TypedAmountsReadEveryDigit) {
  EXPECT_EQ(books::typedAmount("15,000,000,000"), 15000000000);
  EXPECT_EQ(books::typedAmount(" 1,500"), 1500);
  EXPECT_EQ(books::typedAmount("-25"), -25);
  EXPECT_EQ(books::typedAmount(""), 0);
  EXPECT_EQ(books::typedAmount("abc"), 0);
  EXPECT_EQ(books::typedAmount(std::string(25, '9')), INT64_MAX);
}

using FieldLimits = itemlines::ItemLinesTest;

// The check looks at each field's width only, not at whether the amounts agree: `largest` passes
// although its supply is not price times quantity. A minus sign takes a place, so -100000 needs
// seven and fails in the price field, which holds 999999.
TEST_F(FieldLimits, EachAmountIsCheckedAgainstItsFieldBeforeWriting) {
  const books::LineAmounts largest{999999, 99999, 999999999, 99, 9999999999};
  XB_EXPECT_OK(books::checkLineAmounts(lines, largest));
  const struct {
    int64_t books::LineAmounts::*member;
    int64_t tooWide;
    const char* label;
  } cases[] = {{&books::LineAmounts::price, 1000000, "단가"},
               {&books::LineAmounts::quantity, 100000, "수량"},
               {&books::LineAmounts::supply, 1000000000, "공급가액"},
               {&books::LineAmounts::rate, 100, "세율"},
               {&books::LineAmounts::vat, 10000000000, "부가세"},
               {&books::LineAmounts::price, -100000, "단가"}};
  for (const auto& c : cases) {
    // Starting from the widest amounts that pass and changing one member makes that member the
    // sole cause of the error, so the message must carry its label.
    books::LineAmounts a = largest;
    a.*c.member = c.tooWide;
    const xb::Status s = books::checkLineAmounts(lines, a);
    EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument) << c.tooWide;
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.label))) << s.message().toStdString();
  }
}

// Writes the same limits the check accepts and reads them back, so check and table agree on the
// widths. The VAT of ten digits is beyond 32 bits. Reading record 1 relies on the added row being
// the table's first.
TEST_F(FieldLimits, TheLargestAmountsAreStoredWhole) {
  addRow(lines, {{"LST15", int64_t(999999)},
                 {"LST16", int64_t(99999)},
                 {"LST17", int64_t(999999999)},
                 {"LST19", int64_t(9999999999)}});
  XB_ASSERT_OK(lines.goTo(1));
  EXPECT_EQ(lines.getInt("LST15"), 999999);
  EXPECT_EQ(lines.getInt("LST16"), 99999);
  EXPECT_EQ(lines.getInt("LST17"), 999999999);
  EXPECT_EQ(lines.getInt("LST19"), 9999999999);
}

}  // namespace
