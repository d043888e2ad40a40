// Values a period report reads from a trip row: whole numbers read as
// strtoll reads the field's bytes, whatever the field holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "print/ReportRows.h"
#include "reports/periods/TripRowValues.h"

namespace {

// Compares wholeNumber() with the C library on the text stored in the field, not on the literal
// written. Each text gets a new row, and the row view built beforehand reads the row the table
// stands on, so addRow() has to leave it on the new one.
TEST(TripRowValuesTest, WholeNumbersReadAsStrtollReadsThem) {
  TempDir dir;
  XB_ASSERT_OK(xb::createTable(dir / "T.DBF", {{"TEXT", 'C', 24}, {"AMOUNT", 'N', 9, 2}}, 2));
  xb::Table table;
  XB_ASSERT_OK(table.open(dir / "T.DBF"));
  const TableRows rows(table);
  // strtoll stops at the first character it cannot use, so 1.5 gives 1 and a sign followed by a
  // blank gives 0. Twenty nines are past 64 bits and come back as the largest value.
  const char* texts[] = {"",
                         "12",
                         "  -345",
                         "+67",
                         "1.5",
                         "-0",
                         "12abc",
                         "abc",
                         " - 5",
                         "\t42",
                         "-",
                         "00017",
                         "123456789012345678",
                         "1234567890123456789",
                         "99999999999999999999",
                         "-99999999999999999999"};
  for (const char* text : texts) {
    addRow(table, {{"TEXT", std::string(text)}, {"AMOUNT", std::string("-1234.56")}});
    EXPECT_EQ(reports::wholeNumber(rows, 0), std::strtoll(table.getString(0).c_str(), nullptr, 10))
        << '"' << text << '"';
    // The decimals are cut, not rounded: -1234.56 gives -1234.
    EXPECT_EQ(reports::wholeNumber(rows, 1), -1234);
  }
}

}  // namespace
