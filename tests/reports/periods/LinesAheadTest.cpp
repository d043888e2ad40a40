// Lines filled on the second thread come back whole and in their rows'
// places, across the chunks it fills in one go, and again from any row
// when the print starts over (a second copy, a print from the current row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/periods/LinesAhead.h"

namespace {

std::string lineOf(size_t row) { return "row " + std::to_string(row) + std::string(row % 7, '.'); }

TEST(LinesAhead, GivesEachRowItsLineInOrderAndAfterAStartOver) {
  constexpr size_t kRows = 10'000;  // several chunks and more than are filled ahead
  reports::LinesAhead ahead(kRows, [](size_t row, std::string* out) { *out += lineOf(row); });
  const struct {
    const char* walk;
    size_t from, to;  // rows taken, in order
  } walks[] = {{"whole", 0, kRows},
               {"a second copy", 0, 3},
               {"from a row inside a chunk", 4'321, kRows},
               {"back to an earlier row", 17, 2'100}};
  for (const auto& w : walks) {
    for (size_t row = w.from; row < w.to; ++row)
      ASSERT_EQ(ahead.take(row).value_or("none"), lineOf(row)) << w.walk << ", row " << row;
  }
}

TEST(LinesAhead, AnEmptyLineAndNoTakeAtAll) {
  reports::LinesAhead ahead(3, [](size_t row, std::string* out) {
    if (row != 1) *out += "x";
  });
  EXPECT_EQ(ahead.take(0).value_or("none"), "x");
  EXPECT_EQ(ahead.take(1).value_or("none"), "");
  EXPECT_EQ(ahead.take(2).value_or("none"), "x");
  reports::LinesAhead untouched(5, [](size_t, std::string*) { FAIL() << "filled unasked"; });
}

}  // namespace
